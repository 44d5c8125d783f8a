/*
 * Maps the four help tables to data components and reads or stores one help text by its kind and
 * key. Reading selects a single row by primary key, and saving goes through StoreHelpRow, which
 * edits the row or appends it. Modules and tables are parent rows of topics and fields, so saving
 * a child text first makes sure that its parent row exists. The right to edit is checked
 * separately by RequireHelpEditRight; the save functions do not ask for it.
 */
#include "shell/admin/dmHelp.h"

#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/RestrictedArea.h"

namespace talvo {

namespace {

// Settings common to the four tables. The order of the names in keys is the order in which
// SelectByPK gets its values, so the key lists further down must follow it.
void helpParams(TfwDataComponent &dc, TfwDCParams &params, const char *caption, const char *table, const char *keys)
{
    dc.Caption = QLatin1String(caption);
    params.TableName = QLatin1String(table);
    params.PrimaryKeyFields = QLatin1String(keys);
    params.PerCompany = false;
    dc.Customizable = false;
}

void labelled(dataset::Field *field, const QString &label)
{
    field->setDisplayLabel(label);
}

// The component gets no owner object, so the returned pointer is the one that destroys it at the
// end of the caller's block.
template<class T> std::unique_ptr<T> component(TfwConnection *connection)
{
    // The help tables are shared by the companies: the context names none.
    return std::unique_ptr<T>(TfwDataComponent::Create<T>(nullptr, QString(), connection, TfwContext {}));
}

// Selects the row of `key`; true when it exists, else an appended row with the key filled.
bool editOrAppend(TfwDataComponent &dc, const QStringList &fields, const QVariantList &key)
{
    // Either way the data set is left in an open edit or insert, which the caller must end with
    // Post or Cancel. fields and key run in parallel: same length, same order, and the order of
    // the primary key.
    dataset::DataSet *ds = dc.DataSet();
    if (dc.SelectByPK(key)) {
        ds->Edit();
        return true;
    }
    ds->Append();
    for (int i = 0; i < fields.size(); ++i)
        ds->FieldByName(fields[i])->setAsString(key[i].toString());
    return false;
}

void ensureRow(TfwDataComponent &dc, const QStringList &fields, const QVariantList &key)
{
    // A missing row is posted with its key alone, its text left unset. For an existing row nothing
    // changes, so the edit opened by editOrAppend is cancelled.
    if (!editOrAppend(dc, fields, key)) {
        dc.DataSet()->Post();
        return;
    }
    dc.DataSet()->Cancel();
}

} // namespace

void StoreHelpRow(TfwDataComponent &dc, const QStringList &fields, const QVariantList &key, const QString &column,
    const QString &text)
{
    // The result is not needed, since a found and a new row are filled and posted alike. Only the
    // given column is set, so storing a module's Notas leaves its Texto as it was.
    editOrAppend(dc, fields, key);
    dc.DataSet()->FieldByName(column)->setAsString(text);
    dc.DataSet()->Post();
}

void TdcHelpModulo::GetParams(TfwDCParams &params)
{
    // The language is part of the key, so a module can have one row per language.
    helpParams(*this, params, "Help Modulo", "HelpModulo", "Modulo;Idioma");
}

void TdcHelpModulo::DefineFields()
{
    labelled(AddStringField(QStringLiteral("Modulo")), QStringLiteral("Módulo"));
    labelled(AddStringField(QStringLiteral("Idioma")), QStringLiteral("Idioma"));
    labelled(AddMemoField(QStringLiteral("Texto")), QStringLiteral("Texto"));
    labelled(AddMemoField(QStringLiteral("Notas")), QStringLiteral("Notas"));
}

void TdcHelpModuloTemas::GetParams(TfwDCParams &params)
{
    // Extends the key of HelpModulo by Tema; the first two columns name the parent row.
    helpParams(*this, params, "Help Modulo Temas", "HelpModuloTemas", "Modulo;Idioma;Tema");
}

void TdcHelpModuloTemas::DefineFields()
{
    labelled(AddStringField(QStringLiteral("Modulo")), QStringLiteral("Módulo"));
    labelled(AddStringField(QStringLiteral("Idioma")), QStringLiteral("Idioma"));
    labelled(AddStringField(QStringLiteral("Tema")), QStringLiteral("Tema"));
    labelled(AddMemoField(QStringLiteral("Texto")), QStringLiteral("Texto"));
}

void TdcHelpTabla::GetParams(TfwDCParams &params)
{
    helpParams(*this, params, "Help Tabla", "HelpTabla", "Tabla;Idioma");
}

void TdcHelpTabla::DefineFields()
{
    labelled(AddStringField(QStringLiteral("Tabla")), QStringLiteral("Tabla"));
    labelled(AddStringField(QStringLiteral("Idioma")), QStringLiteral("Idioma"));
    labelled(AddMemoField(QStringLiteral("Texto")), QStringLiteral("Texto"));
}

void TdcHelpTablaCampos::GetParams(TfwDCParams &params)
{
    // Same pattern as the module topics: the key of HelpTabla plus Campo.
    helpParams(*this, params, "Help Tabla Campos", "HelpTablaCampos", "Tabla;Idioma;Campo");
}

void TdcHelpTablaCampos::DefineFields()
{
    labelled(AddStringField(QStringLiteral("Tabla")), QStringLiteral("Tabla"));
    labelled(AddStringField(QStringLiteral("Idioma")), QStringLiteral("Idioma"));
    labelled(AddStringField(QStringLiteral("Campo")), QStringLiteral("Campo"));
    labelled(AddMemoField(QStringLiteral("Texto")), QStringLiteral("Texto"));
}

// The one place that sets the language for ReadHelpText and SaveHelpText, so both always use the
// same rows.
QString HelpLanguage()
{
    return QStringLiteral("ESP");
}

QString ReadHelpText(TfwConnection *connection, THelpText kind, const THelpKey &key)
{
    const QString lang = HelpLanguage();
    // Each kind uses only part of the key: table and field, table alone, module alone, or module
    // and topic. The other members may stay empty.
    switch (kind) {
    case THelpText::Field: {
        auto dc = component<TdcHelpTablaCampos>(connection);
        return dc->SelectByPK(QVariantList {key.table, lang, key.field})
            ? dc->DataSet()->FieldByName(QStringLiteral("Texto"))->AsString()
            : QString();
    }
    case THelpText::Table: {
        auto dc = component<TdcHelpTabla>(connection);
        return dc->SelectByPK(QVariantList {key.table, lang})
            ? dc->DataSet()->FieldByName(QStringLiteral("Texto"))->AsString()
            : QString();
    }
    case THelpText::Module:
    // A module's text and its notes are two columns of the same row, so the kind only chooses the
    // column.
    case THelpText::Notes: {
        auto dc = component<TdcHelpModulo>(connection);
        const QString column = kind == THelpText::Module ? QStringLiteral("Texto") : QStringLiteral("Notas");
        return dc->SelectByPK(QVariantList {key.module, lang}) ? dc->DataSet()->FieldByName(column)->AsString()
                                                               : QString();
    }
    case THelpText::Topic: {
        auto dc = component<TdcHelpModuloTemas>(connection);
        return dc->SelectByPK(QVariantList {key.module, lang, key.topic})
            ? dc->DataSet()->FieldByName(QStringLiteral("Texto"))->AsString()
            : QString();
    }
    }
    // Reached only by a value outside the enum, as each case above returns.
    return {};
}

void SaveHelpText(TfwConnection *connection, THelpText kind, const THelpKey &key, const QString &text)
{
    const QString lang = HelpLanguage();
    const QString texto = QStringLiteral("Texto");
    const QStringList moduleKey {QStringLiteral("Modulo"), QStringLiteral("Idioma")};
    const QStringList tableKey {QStringLiteral("Tabla"), QStringLiteral("Idioma")};
    switch (kind) {
    case THelpText::Field: {
        auto table = component<TdcHelpTabla>(connection);
        // The table's row must exist before one of its fields gets a text. The Excel-like parent
        // listing of the help export starts from these rows too, so a field without its table's
        // row would not be found there.
        ensureRow(*table, tableKey, {key.table, lang});
        auto dc = component<TdcHelpTablaCampos>(connection);
        StoreHelpRow(*dc, tableKey + QStringList {QStringLiteral("Campo")}, {key.table, lang, key.field}, texto, text);
        break;
    }
    case THelpText::Table: {
        auto dc = component<TdcHelpTabla>(connection);
        StoreHelpRow(*dc, tableKey, {key.table, lang}, texto, text);
        break;
    }
    case THelpText::Module:
    case THelpText::Notes: {
        auto dc = component<TdcHelpModulo>(connection);
        StoreHelpRow(
            *dc, moduleKey, {key.module, lang}, kind == THelpText::Module ? texto : QStringLiteral("Notas"), text);
        break;
    }
    case THelpText::Topic: {
        auto module = component<TdcHelpModulo>(connection);
        // Same rule for topics: the module's row comes first. It is posted separately, so it stays
        // even if storing the topic then fails.
        ensureRow(*module, moduleKey, {key.module, lang});
        auto dc = component<TdcHelpModuloTemas>(connection);
        StoreHelpRow(*dc, moduleKey + QStringList {QStringLiteral("Tema")}, {key.module, lang, key.topic}, texto, text);
        break;
    }
    }
}

QString HelpTableNameOf(const QString &componentName)
{
    // "DCClientes" and "dcClientes" both give "Clientes"; a name without the prefix is returned
    // whole.
    return componentName.startsWith(QLatin1String("DC"), Qt::CaseInsensitive) ? componentName.mid(2) : componentName;
}

QString HelpTopicPreset(const QStringList &subCaptions)
{
    QString text;
    for (const QString &caption : subCaptions)
        if (caption != QLatin1String("-"))
            text += u'[' + QString(caption).remove(u'&') + QStringLiteral("]\n\n\n");
    return text;
}

QString HelpEditRightText()
{
    return QStringLiteral("No tiene permisos para realizar esta opción. Solo los usuarios con el permiso \"Acceso a "
                          "areas restringidas\" podrán acceder a esta opción. (Ver Módulo: Lista de Usuarios)");
}

// Has to be called before an edit begins, because nothing in the storing functions repeats the
// check.
void RequireHelpEditRight()
{
    if (!CurrentUserHoldsRestrictedAreaRight())
        throw EStop(HelpEditRightText());
}

} // namespace talvo
