/*
 * Sets up three classification tables, gives each a lookup list, and fills two of them from
 * start-up data. The components describe their table in GetParams and their columns in
 * DefineFields; each lookup creates its component in PrepareList and queries it in OpenList, so
 * PrepareList has to come first. The characteristics import posts row by row and counts what it
 * added, while the sample nutrients are a fixed list handed to AppendReferenceRows.
 */
#include "masterdata/dmFichaTecnica.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsTexts.h"
#include "masterdata/ReferenceRows.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

// A width of 0 means that no width is set, so the field keeps the one it already has.
void ftRequired(dataset::Field *field, const QString &label, int width = 0)
{
    field->setDisplayLabel(label);
    field->setRequired(true);
    if (width > 0)
        field->setDisplayWidth(width);
}

// A blank text stores no value rather than 0.
void ftBlankIsNull(dataset::Field *field)
{
    // A field without an annex is left as it is; there is no error to tell the caller.
    if (TfwFieldAnnex *annex = FieldAnnexOf(field))
        annex->EmptyMeansNull = true;
}

// toInt fails on an empty text, on letters and on a number beyond int, and all three give the
// fallback: "12" gives 12, while "" with fallback -1 gives -1.
int ftNumberOr(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

// The list is built on the first call and the same object is returned from then on. Grupo is a
// smallint, so a row holds a number and not one of these names.
const QStringList &CharacteristicGroupNames()
{
    static const QStringList names {QStringLiteral("Organolepticos"), QStringLiteral("Físico Químicos"),
        QStringLiteral("Microbiológicos"), QStringLiteral("Utilización y Conservación"), QStringLiteral("Envase"),
        QStringLiteral("Embalaje"), QStringLiteral("Paletización"), QStringLiteral("Alérgenos")};
    return names;
}

// Built once like the characteristic groups, but a separate enumeration: the same Grupo number
// means another group in the norms table.
const QStringList &NormGroupNames()
{
    static const QStringList names {QStringLiteral("Etiquetado"), QStringLiteral("Calidad"), QStringLiteral("Otras")};
    return names;
}

// ---- Characteristics

void TdcFichaTecnicaCaracteres::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ficha Técnica (Características)");
    params.TableName = QStringLiteral("FichaTecnicaCaracteres");
    // The pair is the key, so one Clave may occur in several groups but once within a group.
    // ImportCharacteristicsFile relies on this to detect rows that are already there.
    params.PrimaryKeyFields = QStringLiteral("Grupo;Clave");
    params.PerCompany = false;
}

void TdcFichaTecnicaCaracteres::DefineFields()
{
    Grupo = AddSmallintField(QStringLiteral("Grupo"));
    ftRequired(Grupo, QStringLiteral("Grupo"), 12);
    Grupo->SetEnumText(MakeEnumText(CharacteristicGroupNames()));
    Clave = AddStringField(QStringLiteral("Clave"));
    ftRequired(Clave, QStringLiteral("Clave"), 50);
    Posicion = AddIntegerField(QStringLiteral("Posicion"));
    ftRequired(Posicion, QStringLiteral("Posición"));
}

void TdcFichaTecnicaCaracteres::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Posicion is required, so this default lets a new row be posted without typing one. The
    // import overwrites it with the file's value.
    Posicion->setAsInteger(1);
}

// ---- Kinds of nutritional analysis

void TdcFichaTecnicaTiposAnalisisNutricional::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ficha Técnica Tipos Análisis Nutricional");
    params.TableName = QStringLiteral("FichaTecnicaTiposAnalisisNutricional");
    params.PrimaryKeyFields = QStringLiteral("Clave");
    params.PerCompany = false;
}

void TdcFichaTecnicaTiposAnalisisNutricional::DefineFields()
{
    Clave = AddStringField(QStringLiteral("Clave"));
    ftRequired(Clave, QStringLiteral("Clave"), 36);
    UnidadMedida = AddSmallintField(QStringLiteral("UnidadMedida"));
    UnidadMedida->setDisplayLabel(QStringLiteral("Unidad"));
    UnidadMedida->setDisplayWidth(8);
    // Hidden from view by default, yet still a field of the dataset that code can read and write.
    UnidadMedida->setVisible(false);
    UnidadMedida->SetEnumText(MakeEnumText({QStringLiteral("g"), QStringLiteral("ml")}));
    ValorIRAdultos = AddFloatField(QStringLiteral("ValorIRAdultos"));
    ValorIRAdultos->setDisplayLabel(QStringLiteral("Valor I.R. Adultos"));
    // An intake left blank is stored as null and so stays distinct from an intake of 0.
    ftBlankIsNull(ValorIRAdultos);
    ValorIRNinyos = AddFloatField(QStringLiteral("ValorIRNinyos"));
    ValorIRNinyos->setDisplayLabel(QStringLiteral("Valor I.R. Niños"));
    ValorIRNinyos->setVisible(false);
    ftBlankIsNull(ValorIRNinyos);
    Posicion = AddIntegerField(QStringLiteral("Posicion"));
    ftRequired(Posicion, QStringLiteral("Posición"));
}

// ---- Norms

void TdcFichaTecnicaNormas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ficha Técnica Normas");
    params.TableName = QStringLiteral("FichaTecnicaNormas");
    params.PrimaryKeyFields = QStringLiteral("Grupo;Clave");
    params.PerCompany = false;
}

void TdcFichaTecnicaNormas::DefineFields()
{
    Grupo = AddSmallintField(QStringLiteral("Grupo"));
    ftRequired(Grupo, QStringLiteral("Grupo"), 12);
    Grupo->SetEnumText(MakeEnumText(NormGroupNames()));
    Clave = AddStringField(QStringLiteral("Clave"));
    ftRequired(Clave, QStringLiteral("Clave"));
    Texto = AddStringField(QStringLiteral("Texto"));
    ftRequired(Texto, QStringLiteral("Texto"));
    Pais = AddStringField(QStringLiteral("Pais"));
    Pais->setDisplayLabel(QStringLiteral("País"));
    Pais->setVisible(false);
    Posicion = AddIntegerField(QStringLiteral("Posicion"));
    // Unlike in the other two tables, the position is not required here.
    Posicion->setDisplayLabel(QStringLiteral("Posición"));
}

void TdcFichaTecnicaNormas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The lookup sorts by Posicion first, so a norm left at 0 comes before those given a positive
    // position.
    Posicion->setAsInteger(0);
}

// ---- Lookups

// The technical-sheet tables are shared by every company: their lists have
// no company to work for.

TluFichaTecnicaCaracteres::TluFichaTecnicaCaracteres(QObject *owner)
    : TfwLookUpList(owner)
{
}

// Can run more than once: the component is created the first time and reused later, while the list
// settings are simply set again.
void TluFichaTecnicaCaracteres::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcFichaTecnicaCaracteres>(
            this, QStringLiteral("luFichaTecnicaCaracteres"), SessionConnection, TfwContext {});
    SetListDataSet(m_dc->DataSet());
    // The key is also the text shown, so what the user picks in the list is what gets stored.
    SetKeyField(QStringLiteral("Clave"));
    SetListField(QStringLiteral("Clave"));
    SetEditModule(QStringLiteral("TkvGN054"));
}

// Dereferences the component made by PrepareList. The filter value is compared for equality with
// Grupo, which limits the list to one group.
bool TluFichaTecnicaCaracteres::OpenList()
{
    return m_dc->SelectWhere(
        -1, QStringLiteral("Grupo"), 0, QStringLiteral("Posicion, Clave"), GetFilterValue(), QStringLiteral("="));
}

TluFichaTecnicaTiposAnalisisNutricional::TluFichaTecnicaTiposAnalisisNutricional(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluFichaTecnicaTiposAnalisisNutricional::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcFichaTecnicaTiposAnalisisNutricional>(
            this, QStringLiteral("luFichaTecnicaTiposAnalisisNutricional"), SessionConnection, TfwContext {});
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Clave"));
    SetListField(QStringLiteral("Clave"));
    SetEditModule(QStringLiteral("TkvGN055"));
}

// Takes no filter value, as this table has no groups; kinds with the same position are ordered by
// key.
bool TluFichaTecnicaTiposAnalisisNutricional::OpenList()
{
    return m_dc->SelectAll(QStringLiteral("Posicion, Clave"));
}

TluFichaTecnicaNormas::TluFichaTecnicaNormas(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluFichaTecnicaNormas::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcFichaTecnicaNormas>(
            this, QStringLiteral("luFichaTecnicaNormas"), SessionConnection, TfwContext {});
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Clave"));
    SetListField(QStringLiteral("Clave"));
    SetEditModule(QStringLiteral("TkvGN056"));
}

// Works as in the characteristics lookup: the group comes from the filter value, and PrepareList
// must have run.
bool TluFichaTecnicaNormas::OpenList()
{
    return m_dc->SelectWhere(
        -1, QStringLiteral("Grupo"), 0, QStringLiteral("Posicion, Clave"), GetFilterValue(), QStringLiteral("="));
}

// ---- Characteristics file and sample nutrients

int ImportCharacteristicsFile(TdcFichaTecnicaCaracteres &dc, const QString &fileName)
{
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRead;
    // Closes the file on every way out, including an exception from a row. It is declared after
    // the file and so destroyed before it, which keeps its reference valid.
    struct Closer {
        TfwTextFile &f;
        ~Closer() { f.Close(); }
    } closer {file};
    file.Open();
    int added = 0;
    // The first line is the header.
    for (file.Next(); !file.Eof(); file.Next()) {
        // The three calls share this position and must stay in column order, each going on where
        // the one before stopped. A line with 2, pH and 30 gives group 2, key pH and order 30.
        int position = 0;
        const int group = ftNumberOr(NextToken(file.TextLine, position, u'\t'), -1);
        const QString key = NextToken(file.TextLine, position, u'\t');
        const int order = ftNumberOr(NextToken(file.TextLine, position, u'\t'), 0);
        // Catches both a group that is not a number, read as -1, and a negative number in the
        // file.
        if (group < 0)
            continue;
        dc.OpenAndAppend();
        try {
            dc.Grupo->setAsInteger(group);
            dc.Clave->setAsString(key);
            dc.Posicion->setAsInteger(order);
            dc.Post();
            // Reached only when Post succeeded, so skipped duplicates are not counted.
            ++added;
        } catch (const sql::SqlError &e) {
            // The pending row is dropped before the error is looked at, so that the next line can
            // append again. SQLSTATE 23505 is a unique-key violation.
            dc.Cancel();
            // A characteristic already there is left as it is.
            if (e.sqlState() != QLatin1String("23505"))
                throw;
        } catch (...) {
            // Covers errors other than SQL ones. The row may have left the insert state by then,
            // so the state is checked before cancelling.
            if (dc.State() == dataset::DataSetState::Insert)
                dc.Cancel();
            throw;
        }
    }
    return added;
}

const TReferenceRows &SampleNutrients()
{
    static const TReferenceRows rows = [] {
        // These names fix the order of the values in each row added below; a new column needs a
        // change in both places.
        TReferenceRows r {{QStringLiteral("Clave"), QStringLiteral("ValorIRAdultos"), QStringLiteral("Posicion")}, {}};
        // The kilojoule and fibre rows carry 0, not a reference intake.
        const std::pair<const char *, double> nutrients[]
            = {{"Valor energético (kJ)", 0}, {"Valor energético (kCal)", 2000}, {"Grasas (g)", 70},
                {"Grasas saturadas (g)", 20}, {"Hidratos de carbono (g)", 260}, {"Azúcares (g)", 90},
                {"Fibra alimentaria (g)", 0}, {"Proteinas (g)", 50}, {"Sal (g)", 6}};
        int position = 0;
        // Positions grow by ten before use, so the nine rows get 10, 20 and so on up to 90, with
        // free numbers between them for rows added later.
        for (const auto &[key, intake] : nutrients)
            r.rows << QVariantList {QString::fromUtf8(key), intake, position += 10};
        return r;
    }();
    return rows;
}

// UnidadMedida and ValorIRNinyos are not among the sample columns, so the sample supplies no value
// for them.
void LoadSampleNutrients(TdcFichaTecnicaTiposAnalisisNutricional &dc)
{
    AppendReferenceRows(dc, SampleNutrients());
}

} // namespace talvo
