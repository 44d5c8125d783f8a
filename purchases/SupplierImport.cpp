/*
 * Imports suppliers or their payment accounts from a text file whose columns are described by a
 * structure file. Run matches the structure's column names with the dataset's fields, then handles
 * each line in turn: it reads the key, edits the record found or appends a new one, writes the
 * columns and posts. All lines share one transaction, committed only after the last, so a bad key
 * anywhere stops the import before anything is committed. A problem in the structure is told to
 * the user and returns -1; a bad key is thrown as EStop.
 */
#include "purchases/SupplierImport.h"

#include <QList>

#include <memory>
#include <optional>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwExternalDefinition.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsTexts.h"
#include "masterdata/dmProveedores.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo::purchases {

namespace {

// A structure column written to a field of the target.
struct TImportColumn {
    // A position in the record layout, not in the list of columns: the two drift apart as soon as
    // a structure column is skipped.
    int index = 0; // the record's field
    dataset::Field *field = nullptr;
};

dataset::Field *targetField(dataset::DataSet &ds, const QString &name)
{
    // Case is ignored, so "CODIGO" in the structure finds the field Codigo. Null means that the
    // dataset has no such field, and Run then passes over the column.
    for (dataset::Field *f : ds.Fields())
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

std::optional<int> keyNumber(const QString &text)
{
    bool ok = false;
    // Empty text, "12a", "1.5" and numbers beyond int all give no value, while " 0012 " gives 12.
    // Keys treat a missing value as an error, ordinary columns as 0.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void writeColumn(dataset::Field &field, const TfwRecordField &column, const TfwExternalDefinitionData &structure)
{
    using T = dataset::FieldType;
    const QString text = column.GetAsString();
    const QString trimmed = text.trimmed();
    switch (field.DataType()) {
    case T::Smallint:
    case T::Integer:
    case T::Word:
    case T::Largeint: {
        if (trimmed.isEmpty())
            return;
        // Text that is no whole number is written as 0, whereas empty text has already left the
        // field as it was.
        field.setText(QString::number(keyNumber(trimmed).value_or(0)));
        return;
    }
    case T::Boolean:
        // There is no test for empty here: a blank column writes false over an existing true, and
        // so does any text that is no number. "1" and "-1" give true.
        field.setAsBoolean(keyNumber(trimmed).value_or(0) != 0);
        return;
    case T::Float:
    case T::Currency: {
        if (trimmed.isEmpty())
            return;
        QString local = trimmed;
        // Turns the file's decimal sign into the user's before the text is set: with "." in the
        // structure and "," in the settings, "12.5" becomes "12,5". Only the first character of
        // DecimalChar is used.
        if (!structure.DecimalChar.isEmpty())
            local.replace(structure.DecimalChar.at(0), formatSettings().decimalSeparator);
        field.setText(local);
        return;
    }
    case T::Date:
    case T::DateTime: {
        // An empty or unreadable date leaves the field as it was.
        const QDateTime date = column.GetAsDateTime();
        if (date.isValid())
            field.setAsDateTime(date);
        return;
    }
    case T::BCD:
        if (trimmed.isEmpty())
            return;
        // Written in the user's number format only: "12.5" with a decimal
        // comma is refused, never read as another amount.
        StrToCurr(trimmed);
        field.setText(text);
        return;
    default:
        if (!trimmed.isEmpty())
            field.setText(text);
        return;
    }
}

} // namespace

QString ImportNoFieldsText()
{
    return QStringLiteral("No hay campos definidos para ser importados, verificar la estructura");
}

QString ImportMissingKeyText(const QString &label)
{
    return QStringLiteral("Campo \"") + label + QStringLiteral("\" no definido en estructura");
}

QString ImportCountText(int count)
{
    return QString::number(count) + QStringLiteral(" Registros Importados.");
}

QString ImportBadKeyText(int lineNumber, const QString &label)
{
    // The last sentence of this message holds only because Run throws it before the commit.
    return QStringLiteral("Línea ") + QString::number(lineNumber) + QStringLiteral(": el campo \"") + label
        + QStringLiteral("\" está vacío o no es un número. No se ha importado ningún registro.");
}

QString SupplierImportRefusedText()
{
    return QStringLiteral("No tiene permiso para modificar Proveedores: la importación no se ha realizado.");
}

std::unique_ptr<TfwDataComponent> CreateSupplierImportTarget(
    TfwConnection &connection, const TfwContext &context, TSupplierImportTarget target)
{
    const bool accounts = target == TSupplierImportTarget::PaymentAccounts;
    std::unique_ptr<TfwDataComponent> component;
    if (accounts)
        component.reset(TfwDataComponent::Create<TdcProveedoresCtaPago>(
            nullptr, QStringLiteral("ProveedoresCtaPago"), &connection, context));
    else
        component.reset(
            TfwDataComponent::Create<TdcProveedores>(nullptr, QStringLiteral("Proveedores"), &connection, context));
    // An account's key has two parts, supplier and code, and a supplier's has one. Run reads the
    // dataset's fields before it selects any record from the file, so a first selection is made
    // here.
    component->SelectByPK(accounts ? QVariant(QVariantList {0, QString()}) : QVariant(0));
    return component;
}

TSupplierImport::TSupplierImport(TfwConnection &connection, const TfwContext &context, TSupplierImportTarget target)
    : m_connection(connection)
    , m_context(context)
    , m_target(target)
{
}

int TSupplierImport::Run(const QString &fileName, const QString &structureFile)
{
    const bool accounts = m_target == TSupplierImportTarget::PaymentAccounts;
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRead;
    file.Open();

    const std::unique_ptr<TfwDataComponent> target = CreateSupplierImportTarget(m_connection, m_context, m_target);
    dataset::DataSet &ds = *target->DataSet();

    TfwExternalDefinitionData structure;
    structure.LoadFromFile(structureFile);
    if (structure.RecordLayout().FieldCount() == 0) {
        Tell(Ask, ImportNoFieldsText(), TfwRuleLook::Information);
        return -1;
    }
    const QString dateFormat = structure.GetDateFormat();
    QList<TImportColumn> columns;
    int codeColumn = -1;
    int supplierColumn = -1;
    for (int i = 0; i < structure.RecordLayout().FieldCount(); ++i) {
        const QString name = structure.RecordLayout().Field(i)->Name();
        if (name.isEmpty())
            continue;
        dataset::Field *field = targetField(ds, name);
        if (!field)
            continue;
        // The key columns are noted before the read-only test, so a key field that can't be
        // written still serves to find the record. The comparison uses the dataset's own spelling,
        // whatever the case in the structure.
        if (field->FieldName() == QLatin1String("Codigo"))
            codeColumn = i;
        else if (field->FieldName() == QLatin1String("Proveedor"))
            supplierColumn = i;
        // A read-only or calculated field is never written.
        if (field->ReadOnly() || field->Kind() != dataset::FieldKind::Data)
            continue;
        columns << TImportColumn {i, field};
        if (field->DataType() == dataset::FieldType::Date || field->DataType() == dataset::FieldType::DateTime) {
            TfwRecordField *column = structure.RecordLayout().Field(i);
            // writeColumn asks date columns for a date, so the column has to be typed and given
            // the file's format before the first line is read.
            column->FieldType = TfwRecordField::ftDateTime;
            column->SetFormat(dateFormat);
        }
    }
    if (codeColumn < 0) {
        Tell(Ask, ImportMissingKeyText(QStringLiteral("Código")), TfwRuleLook::Information);
        return -1;
    }
    if (accounts && supplierColumn < 0) {
        Tell(Ask, ImportMissingKeyText(QStringLiteral("Proveedor")), TfwRuleLook::Information);
        return -1;
    }
    // Origin 1: the bytes as they are, each line read from the OEM code page.
    const bool oem = structure.Origin == TfwExternalDefinitionData::orMsDos;
    if (oem) {
        file.Close();
        // ISO-8859-1 maps each byte to the character of the same number, so toLatin1 in the loop
        // gives back the file's exact bytes for OemToAnsi.
        file.Encoding = QStringLiteral("ISO-8859-1");
        file.Open();
    }

    TfwHourglass hourglass;
    TfwRecord &record = structure.RecordLayout();
    int imported = 0;
    TfwTransaction transaction(m_connection);
    file.First();
    for (; !file.Eof(); file.Next()) {
        const int lineNumber = file.LineNo();
        // With StartRow 3, lines numbered 1 and 2 are passed over. They still count in the line
        // number shown in errors, which thus matches the file.
        if (lineNumber < structure.StartRow)
            continue;
        // Replaces the values of the whole record, so every read below refers to this line.
        record.SetLine(oem ? OemToAnsi(file.TextLine.toLatin1()) : file.TextLine);
        const QString codeText = record.Field(codeColumn)->GetAsString().trimmed();
        QString status;
        if (accounts) {
            const std::optional<int> supplier = keyNumber(record.Field(supplierColumn)->GetAsString());
            if (!supplier)
                throw EStop(ImportBadKeyText(lineNumber, QStringLiteral("Proveedor")));
            if (codeText.isEmpty())
                throw EStop(ImportBadKeyText(lineNumber, QStringLiteral("Código")));
            // Supplier 12 with code A is shown as "12.A".
            status = QString::number(*supplier) + u'.' + codeText;
            // The account code stays text, while the supplier has to be a number.
            if (target->SelectByPK(QVariantList {*supplier, codeText}) && !target->IsEmpty())
                target->Edit();
            else
                target->OpenAndAppend();
        } else {
            const std::optional<int> code = keyNumber(codeText);
            if (!code)
                throw EStop(ImportBadKeyText(lineNumber, QStringLiteral("Código")));
            status = QString::number(*code);
            if (target->SelectByPK(*code) && !target->IsEmpty())
                target->Edit();
            else
                target->OpenAndAppend();
        }
        // Key columns are in this list too, unless read-only, which is how an appended record gets
        // its key.
        for (const TImportColumn &c : columns)
            writeColumn(*c.field, *record.Field(c.index), structure);
        if (OnStatus)
            OnStatus(QStringLiteral("Codigo: ") + status);
        target->Post();
        // Counts posted lines, so a key that appears twice in the file counts twice.
        ++imported;
    }
    // The count is told only after this, when the records are committed.
    transaction.Commit();
    if (OnStatus)
        OnStatus(QString());
    Tell(Ask, ImportCountText(imported), TfwRuleLook::Information);
    return imported;
}

} // namespace talvo::purchases
