/*
 * Stores a new sheet revision by filling a header, then its four kinds of detail rows, all from a
 * model read out of the origin company. The request is checked first, so a refusal is raised
 * before anything is written. The header and the details then go in under one transaction, each
 * copied row being re-keyed to the new company, product and revision. Pictures follow after the
 * commit, and trouble with them leaves the stored revision as it is.
 */
#include "products/SheetRevisionCopy.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "products/TechnicalSheets.h"
#include "shell/core/CompanyOpening.h"

namespace talvo {

namespace {

// Header columns a copy leaves behind: the company, the state, the description and the
// who-and-when stamps. CodProducto and Revision are not listed, so they do come over from the
// model and must be overwritten after the copy.
const QString SheetHeaderNotCopied = QStringLiteral(
    "Empresa;Estado;Descripcion;FechaCreado;FechaModificado;Operador;ElaboradoPor;FechaElaborado;AprobadoPor;"
    "FechaAprobado;FechaCambioEstado;CambioEstadoPor");

// Copies the rows of one detail table, T, from the model revision to the new one. The rows are
// read and appended in the given order, so lines with a database id receive new ids in the same
// sequence. The caller must have posted the header and holds the transaction.
template<class T>
void copySheetRows(TfwConnection &connection, QObject *owner, const TSheetRevisionRequest &r, int company,
    int originCompany, const QString &order, const QString &code, int revision)
{
    T *source = TfwDataComponent::Create<T>(
        owner, QStringLiteral("Origen"), &connection, TfwContext {.Company = originCompany});
    T *target
        = TfwDataComponent::Create<T>(owner, QStringLiteral("Destino"), &connection, TfwContext {.Company = company});
    source->SelectWhere(originCompany, QStringList {QStringLiteral("CodProducto"), QStringLiteral("Revision")}, 0,
        order, QVariantList {r.originProduct, r.originRevision},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    target->SelectByPK(QVariant());
    dataset::DataSet *rows = source->DataSet();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        target->Append();
        // The text lines' id is the database's: each copy gets its own.
        CopyRecordFields(rows, target->DataSet(), QStringLiteral("Empresa;id"), true);
        // Set after the field copy, which has just brought in the model's product and revision; in
        // the other order the row would be posted under the model's key.
        target->GetCompanyField()->setAsInteger(company);
        target->CodProducto->setAsString(code);
        target->Revision->setAsInteger(revision);
        target->Post();
    }
}

} // namespace

QString SheetModelNotFoundText()
{
    return QStringLiteral("No existe la Ficha Técnica del Producto Modelo");
}

QString SheetModelProductWithoutCopyText()
{
    return QStringLiteral("No ha seleccionado que quiere Copiar el Modelo pero ha seleccionado un código de Producto a "
                          "Duplicar");
}

// True means a file was really copied. A missing source is noticed before mkpath, so no empty
// target folder is created for it.
bool CopySheetPicture(const QString &fromFolder, const QString &toFolder, const QString &fileName)
{
    const QString from = QDir(fromFolder).filePath(fileName);
    const QString to = QDir(toFolder).filePath(fileName);
    if (!QFileInfo(from).isFile() || QFileInfo::exists(to))
        return false;
    if (!QDir().mkpath(toFolder))
        return false;
    return QFile::copy(from, to);
}

void CreateSheetRevision(TfwConnection &connection, int company, const TSheetRevisionRequest &r)
{
    const int current = company;
    // With originCompany 0 and company 3 the model is read from company 3, and the permission
    // check below is skipped.
    const int originCompany = r.originCompany != 0 ? r.originCompany : current;
    QObject owner;
    auto *model = TfwDataComponent::Create<TdcProductosFichaTecnica>(
        &owner, QStringLiteral("Modelo"), &connection, TfwContext {.Company = originCompany});
    if (r.copyModel) {
        // The model's rows are read from its company: only one the user's
        // group may open.
        if (originCompany != current && !IsCompanyAllowed(connection, r.group, originCompany))
            RaiseStop(CompanyNotAllowedText());
        model->SelectWhere(originCompany, QStringList {QStringLiteral("CodProducto"), QStringLiteral("Revision")}, 0,
            QString(), QVariantList {r.originProduct, r.originRevision},
            QStringList {QStringLiteral("="), QStringLiteral("=")});
        if (model->IsEmpty())
            RaiseStop(SheetModelNotFoundText());
    } else if (!r.originProduct.trimmed().isEmpty()) {
        // Without a copy the origin product must be blank; spaces alone count as blank.
        RaiseStop(SheetModelProductWithoutCopyText());
    }

    {
        // Leaving this block by an exception skips Commit, so neither the header nor details
        // already posted are kept.
        TfwTransaction transaction(connection);
        auto *sheet = TfwDataComponent::Create<TdcProductosFichaTecnica>(
            &owner, QStringLiteral("Nueva"), &connection, TfwContext {.Company = company});
        sheet->OpenAndAppend();
        if (r.copyModel)
            CopyRecordFields(model->DataSet(), sheet->DataSet(), SheetHeaderNotCopied, false);
        // These follow the copy on purpose: they replace the model's product, revision number and
        // revision date.
        sheet->Descripcion->setAsString(r.productName);
        sheet->CodProducto->setAsString(r.productCode);
        sheet->Revision->setAsInteger(r.revision);
        // Qt turns the null QTime into midnight, so the date is stored without a time of day.
        sheet->FechaRevision->setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
        sheet->Post();
        if (r.copyModel) {
            copySheetRows<TdcProductosFichaTecnicaTextos>(connection, &owner, r, company, originCompany,
                QStringLiteral("Grupo, Posicion, id"), r.productCode, r.revision);
            copySheetRows<TdcProductosFichaTecnicaCaracteres>(connection, &owner, r, company, originCompany,
                QStringLiteral("GrupoCaracter, Posicion, ClaveCaracter"), r.productCode, r.revision);
            copySheetRows<TdcProductosFichaTecnicaNormas>(connection, &owner, r, company, originCompany,
                QStringLiteral("GrupoNormas, Posicion, ClaveNorma"), r.productCode, r.revision);
            copySheetRows<TdcProductosFichaTecnicaAnalisisNutricional>(connection, &owner, r, company, originCompany,
                QStringLiteral("Posicion, Clave"), r.productCode, r.revision);
        }
        transaction.Commit();
    }

    // Pictures only once the revision is stored; a company without a
    // linked-files folder has none to copy.
    if (!r.copyModel || originCompany != current)
        return;
    // The revision is already committed, so a MessageError from finding the folders is dropped and
    // the call still succeeds without pictures.
    try {
        // The folder is built from the model's stored code and revision, not from the request's
        // text.
        const QString from = SheetFolder(model->CodProducto->AsString(), model->Revision->AsInteger());
        const QString to = SheetFolder(r.productCode, r.revision);
        for (const char *name : {"Logo.jpg", "EsquemaPaletizacion.jpg"})
            CopySheetPicture(from, to, QLatin1String(name));
    } catch (const MessageError &) {
    }
}

} // namespace talvo
