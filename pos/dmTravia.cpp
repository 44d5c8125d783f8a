/*
 * Binds the guide, tour and sale tables of the excursion schema to the program's data components.
 * For each component, GetParams names the table and its key, and DefineFields ties the member
 * pointers to columns; tours and sales then set starting values in DataNewRecord. Both share the
 * accounting and price columns through the three Add...Fields helpers of TdcTourData, so
 * CopyTourData can carry one record's settings to another. Which accounts a tour needs depends on
 * its own settings and is checked in its Validate. OpenExcursionDatabase tests the tables and
 * hands back text instead of throwing standard exceptions.
 */
#include "pos/dmTravia.h"

#include <exception>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "platform/sql/SqlSession.h"

namespace talvo::pos {

namespace {

// Has to stay above kSchemaSearched: statics of one source file are initialised in the order they
// are written, and that initialiser already uses this string.
const QString kSchema = QStringLiteral("travia");
const char *const kAccountFinder = "TkvLDG512D";
const char *const kCentreFinder = "TkvLDG582";
const QString kNotFilled = QStringLiteral("No puede quedarse sin rellenar.");
// Sections split by semicolons; the one for zero is a single space, so a head count of 0 shows as
// blank.
const QString kPersonsFormat = QStringLiteral("#,##0;; ");

// Every session of the program finds the excursion tables by their names.
const bool kSchemaSearched = [] {
    // Runs once during static initialisation, with no call from anyone; the bool it returns only
    // gives the initialiser something to fill.
    sql::AddSearchSchema(kSchema);
    return true;
}();

// Describes an account column with the account finder attached. One flag drives two settings in
// opposite directions: VATAccount, with the default false, is optional and gets emptyIsNull, while
// a guide's Account, with true, is required and does not get it.
TfwField accountField(TfwStringField **field, const char *name, const char *label, bool required = false)
{
    // Designated initialisers must follow the order in which the struct declares its members, so
    // these lines can't be rearranged freely. The label is decoded as UTF-8 because some callers
    // pass letters such as ñ.
    return {.field = field,
        .name = name,
        .label = QString::fromUtf8(label),
        .required = required,
        .emptyIsNull = !required,
        .window = kAccountFinder};
}

// Counts null, an empty text and a text of spaces alone as blank, so typing "  " does not satisfy
// a rule that asks for an account.
bool blankTourField(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

} // namespace

QString ExcursionSchema()
{
    return kSchema;
}

// The server's message goes last, after an empty line. Because of the fixed beginning the result
// is never empty, which OpenExcursionDatabase relies on to tell failure from success.
QString ExcursionDatabaseWarning(const QString &error)
{
    return QStringLiteral("Error abriendo Base de Datos: TRAVIA.\r\n\r\nMensaje Error: ") + error;
}

// Returns an empty string when the three tables can be read, otherwise the warning text to show.
// The condition 1 = 0 matches no row, so the test costs little however large the tables are, yet
// the server still has to resolve each table name.
QString OpenExcursionDatabase(TfwConnection &connection)
{
    (void)kSchemaSearched;
    // The try surrounds the whole loop: the first table that fails ends the test, and the warning
    // carries that one error. Exceptions not derived from std::exception go on to the caller.
    try {
        // The three tables answer a read, or the server says why not.
        for (const char *table : {"Guides", "Tours", "Sales"})
            connection.ADOConnection().scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1.%2 WHERE 1 = 0").arg(kSchema, QLatin1String(table)));
    } catch (const std::exception &e) {
        return ExcursionDatabaseWarning(QString::fromUtf8(e.what()));
    }
    return QString();
}

// ---- TdcGuides

void TdcGuides::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Guias");
    params.TableName = QStringLiteral("Guides");
    params.PrimaryKeyFields = QStringLiteral("Name");
}

void TdcGuides::DefineFields()
{
    // AccountUnits and AccountCenter are written out in full because accountField can't express
    // them: the first is hidden, the second is required and emptyIsNull at once and opens the
    // other finder.
    AddFields({
        {.field = &Name, .name = "Name", .label = "Nombre Guia", .required = true},
        {.field = &Code, .name = "Code", .label = QStringLiteral("Cód Guia")},
        accountField(&Account, "Account", "Cuenta", true),
        {.field = &AccountUnits,
            .name = "AccountUnits",
            .label = "Cuenta Unidades",
            .window = kAccountFinder,
            .hidden = true},
        {.field = &AccountCenter,
            .name = "AccountCenter",
            .label = "Centro Contable",
            .required = true,
            .emptyIsNull = true,
            .window = kCentreFinder},
    });
}

// ---- TdcTourData

void TdcTourData::AddIncomeFields(bool required)
{
    // The flag reaches only the three income accounts. VAT, VATRegime and ControlUnits are
    // required for tours and sales alike, while VATAccount stays optional here because the need
    // for it depends on the regime, which TdcTours::Validate looks at.
    AddFields({
        accountField(&AccountAdult, "AccountAdult", "Cuenta Adulto", required),
        accountField(&AccountChild, "AccountChild", "Cuenta Niño", required),
        accountField(&AccountInfant, "AccountInfant", "Cuenta Inf.", required),
        {.field = &VAT, .name = "VAT", .label = "% IVA", .required = true},
        {.field = &VATRegime,
            .name = "VATRegime",
            .label = "Regimen IVA",
            .required = true,
            .items = {QStringLiteral("General"), QStringLiteral("Agencias de Viaje")}},
        accountField(&VATAccount, "VATAccount", "Cuenta IVA"),
        {.field = &ControlUnits,
            .name = "ControlUnits",
            .label = "Controlar Unidades",
            .required = true,
            .boolean = true},
    });
}

// All twelve are optional as fields; a tour needs them only while it controls units, a condition
// that a fixed required flag could not state.
void TdcTourData::AddUnitFields()
{
    AddFields({
        accountField(&AccountAdultUnitsIn, "AccountAdultUnitsIn", "Cuenta Und. Adulto (Entrada)"),
        accountField(&AccountChildUnitsIn, "AccountChildUnitsIn", "Cuenta Und. Niño (Entrada)"),
        accountField(&AccountInfantUnitsIn, "AccountInfantUnitsIn", "Cuenta Und. Inf. (Entrada)"),
        accountField(&AccountAdultUnitsOut, "AccountAdultUnitsOut", "Cuenta Und. Adulto (Salida)"),
        accountField(&AccountChildUnitsOut, "AccountChildUnitsOut", "Cuenta Und. Niño (Salida)"),
        accountField(&AccountInfantUnitsOut, "AccountInfantUnitsOut", "Cuenta Und. Inf. (Salida)"),
        accountField(&AccountAdultStock, "AccountAdultStock", "Cuenta Exist. Adulto "),
        accountField(&AccountChildStock, "AccountChildStock", "Cuenta Exist. Niño"),
        accountField(&AccountInfantStock, "AccountInfantStock", "Cuenta Exist. Inf."),
        accountField(&AccountAdultPurchases, "AccountAdultPurchases", "Cuenta Compras Adulto"),
        accountField(&AccountChildPurchases, "AccountChildPurchases", "Cuenta Compras Niño"),
        accountField(&AccountInfantPurchases, "AccountInfantPurchases", "Cuenta Compras Inf."),
    });
}

void TdcTourData::AddPriceFields()
{
    AddFields({
        {.field = &CostPriceAdult, .name = "CostPriceAdult", .label = "P. Coste Adulto (sin IVA)"},
        {.field = &CostPriceChild, .name = "CostPriceChild", .label = QStringLiteral("P. Coste Niño (sin IVA)")},
        {.field = &CostPriceInfant, .name = "CostPriceInfant", .label = "P. Coste Inf. (sin IVA)"},
        {.field = &SalesPriceAdult, .name = "SalesPriceAdult", .label = "P. Venta Adulto (sin IVA)"},
        {.field = &SalesPriceChild, .name = "SalesPriceChild", .label = QStringLiteral("P. Venta Niño (sin IVA)")},
        {.field = &SalesPriceInfant, .name = "SalesPriceInfant", .label = "P. Venta Inf. (sin IVA)"},
    });
}

// Overwrites this record's accounts, VAT settings and prices with the other's, blanks included.
// Names are left alone, so a tour's data can go into a sale without touching its key. Both
// components must have their fields defined already, since the pointers are followed unchecked. A
// column added to the shared helpers must be added here too, or it will not be copied.
void TdcTourData::CopyTourData(const TdcTourData &other)
{
    // Works on the base field class and passes the raw value, so the same lambda serves text,
    // amounts and integers.
    const auto copy = [](dataset::Field *to, const dataset::Field *from) { to->setValue(from->Value()); };
    for (auto member : {&TdcTourData::AccountAdult, &TdcTourData::AccountChild, &TdcTourData::AccountInfant,
             &TdcTourData::VATAccount, &TdcTourData::AccountAdultUnitsIn, &TdcTourData::AccountChildUnitsIn,
             &TdcTourData::AccountInfantUnitsIn, &TdcTourData::AccountAdultUnitsOut, &TdcTourData::AccountChildUnitsOut,
             &TdcTourData::AccountInfantUnitsOut, &TdcTourData::AccountAdultStock, &TdcTourData::AccountChildStock,
             &TdcTourData::AccountInfantStock, &TdcTourData::AccountAdultPurchases, &TdcTourData::AccountChildPurchases,
             &TdcTourData::AccountInfantPurchases})
        copy(this->*member, other.*member);
    // A separate loop because a braced list of member pointers must have a single type, and these
    // are not the text fields of the loop above.
    for (auto member :
        {&TdcTourData::VAT, &TdcTourData::CostPriceAdult, &TdcTourData::CostPriceChild, &TdcTourData::CostPriceInfant,
            &TdcTourData::SalesPriceAdult, &TdcTourData::SalesPriceChild, &TdcTourData::SalesPriceInfant})
        copy(this->*member, other.*member);
    copy(VATRegime, other.VATRegime);
    copy(ControlUnits, other.ControlUnits);
}

// ---- TdcTours

void TdcTours::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Excursiones");
    params.TableName = QStringLiteral("Tours");
    params.PrimaryKeyFields = QStringLiteral("Name");
}

void TdcTours::DefineFields()
{
    AddFields({{.field = &Name, .name = "Name", .label = QStringLiteral("Nombre Excursión"), .required = true}});
    // True makes the three income accounts compulsory for a tour; a sale passes false.
    AddIncomeFields(true);
    AddUnitFields();
    AddPriceFields();
}

void TdcTours::DataNewRecord()
{
    // The base goes first, so the value set below is the one that stands.
    TdcTourData::DataNewRecord();
    // A new tour starts without unit control, so Validate does not ask for the twelve unit
    // accounts until it is switched on.
    ControlUnits->setAsInteger(0);
}

// Holds the rules that depend on another field's value. With ControlUnits 1 and AccountChildStock
// left as spaces, the error is raised on that field; with ControlUnits 0 the same blank passes.
void TdcTours::Validate()
{
    if (ControlUnits->AsInteger() == 1) {
        for (dataset::Field *f :
            std::initializer_list<dataset::Field *> {AccountAdultUnitsIn, AccountChildUnitsIn, AccountInfantUnitsIn,
                AccountAdultUnitsOut, AccountChildUnitsOut, AccountInfantUnitsOut, AccountAdultStock, AccountChildStock,
                AccountInfantStock, AccountAdultPurchases, AccountChildPurchases, AccountInfantPurchases})
            if (blankTourField(f))
                RaiseFieldError(f, kNotFilled, Name);
    }
    // Independent of unit control: a tour under the general regime needs its VAT account even with
    // ControlUnits 0, while one under the travel agency regime may leave it blank.
    if (VATRegime->AsInteger() == kRegimenGeneral && blankTourField(VATAccount))
        RaiseFieldError(VATAccount, kNotFilled, Name);
}

// ---- TdcSales

void TdcSales::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ventas");
    params.TableName = QStringLiteral("Sales");
    params.PrimaryKeyFields = QStringLiteral("Id");
    // These three columns are also declared with edit set to never in DefineFields, so the user
    // does not type over the stamp.
    params.Stamp = {
        .At = QStringLiteral("EditDate"), .By = QStringLiteral("UserCode"), .CreatedAt = QStringLiteral("InsertDate")};
}

void TdcSales::DefineFields()
{
    const TfwEditRestriction never = TfwEditRestriction::Never;
    AddFields({
        {.field = &Id, .name = "Id", .label = "Id", .edit = never},
        {.field = &Guide, .name = "Guide", .label = "Guia", .required = true, .list = &TluGuides::staticMetaObject},
        {.field = &ZReport, .name = "ZReport", .label = "ZReport", .required = true},
        {.field = &ZrDate, .name = "ZrDate", .label = "Fecha Zr.", .required = true},
        {.field = &SalesDate, .name = "SalesDate", .label = "Fecha Venta", .required = true},
        {.field = &TourDate, .name = "TourDate", .label = QStringLiteral("Fecha Excursión"), .required = true},
        {.field = &OnlineVoucher, .name = "OnlineVoucher", .label = QStringLiteral("Nº Vale"), .required = true},
        {.field = &TourName,
            .name = "TourName",
            .label = QStringLiteral("Excursión"),
            .required = true,
            .list = &TluTours::staticMetaObject},
        {.field = &Hotel, .name = "Hotel", .label = "Hotel"},
        {.field = &Room, .name = "Room", .label = QStringLiteral("Habitación")},
        {.field = &Market, .name = "Market", .label = "Mercado"},
        {.field = &Adult, .name = "Adult", .label = "Adulto", .required = true, .format = kPersonsFormat},
        {.field = &Child, .name = "Child", .label = QStringLiteral("Niño"), .required = true, .format = kPersonsFormat},
        {.field = &Infant, .name = "Infant", .label = "Inf.", .required = true, .format = kPersonsFormat},
        {.field = &CndStatus, .name = "CndStatus", .label = "Cnd. Status"},
        {.field = &Payment, .name = "Payment", .label = "Ingreso", .required = true},
        {.field = &Discount, .name = "Discount", .label = "Descuento", .required = true, .hidden = true},
        {.field = &GTplm, .name = "GTplm", .label = "GT. plm.", .hidden = true},
        {.field = &Refund, .name = "Refund", .label = "Reintegro", .required = true},
        {.field = &Total, .name = "Total", .label = "Total", .required = true},
    });
    // The same column names as in Tours, but here the income accounts may stay blank, so a sale
    // can be saved before they are filled.
    AddIncomeFields(false);
    AddUnitFields();
    AddPriceFields();
    AddFields({
        {.field = &TotalCostPriceAdult, .name = "TotalCostPriceAdult", .label = "Total Coste Adulto"},
        {.field = &TotalCostPriceChild, .name = "TotalCostPriceChild", .label = QStringLiteral("Total Coste Niño")},
        {.field = &TotalCostPriceInfant, .name = "TotalCostPriceInfant", .label = "Total Coste Inf."},
        {.field = &TotalSalesPriceAdult, .name = "TotalSalesPriceAdult", .label = "Total Importe Adulto"},
        {.field = &TotalSalesPriceChild, .name = "TotalSalesPriceChild", .label = QStringLiteral("Total Importe Niño")},
        {.field = &TotalSalesPriceInfant, .name = "TotalSalesPriceInfant", .label = "Total Importe Inf."},
        accountField(&GuideAccount, "GuideAccount", "Cuenta Guia"),
        accountField(&GuideAccountUnits, "GuideAccountUnits", "Cuenta Stock Guia"),
        {.field = &AccountCenter,
            .name = "AccountCenter",
            .label = "Centro Contable",
            .emptyIsNull = true,
            .window = kCentreFinder},
        {.field = &UserCode, .name = "UserCode", .label = QStringLiteral("Cód. Usuario"), .edit = never},
        {.field = &InsertDate, .name = "InsertDate", .label = QStringLiteral("Fecha Creación"), .edit = never},
        {.field = &EditDate, .name = "EditDate", .label = QStringLiteral("Fecha Modificación"), .edit = never},
        {.field = &AccountingEntryYear,
            .name = "AccountingEntryYear",
            .label = QStringLiteral("Asiento Año"),
            .edit = never},
        {.field = &AccountingEntryNo,
            .name = "AccountingEntryNo",
            .label = QStringLiteral("Asiento Nº"),
            .edit = never},
    });
}

// Gives the numeric fields a starting zero. Several are required: in a sale for 2 adults, Child
// and Infant already hold 0 and need no typing.
void TdcSales::DataNewRecord()
{
    TdcTourData::DataNewRecord();
    ControlUnits->setAsInteger(0);
    VAT->setAsCurrency(Currency());
    VATRegime->setAsInteger(kRegimenGeneral);
    // The list names the base pointer type, since a braced list of mixed field classes would have
    // no type to deduce.
    for (dataset::Field *f :
        std::initializer_list<dataset::Field *> {Adult, Child, Infant, AccountingEntryYear, AccountingEntryNo})
        f->setAsInteger(0);
    // Discount is required but hidden, so without its zero the user would be asked for a field
    // that is not on show. GTplm is not in the list and is not required.
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {Payment, Discount, Refund, Total, CostPriceAdult,
             CostPriceChild, CostPriceInfant, SalesPriceAdult, SalesPriceChild, SalesPriceInfant, TotalCostPriceAdult,
             TotalCostPriceChild, TotalCostPriceInfant, TotalSalesPriceAdult, TotalSalesPriceChild,
             TotalSalesPriceInfant})
        f->setAsCurrency(Currency());
}

// Tells whether the current company already has a sale with this report number. It asks the
// database, so rows not yet saved there don't count.
bool TdcSales::ZReportExists(const QString &zReport)
{
    // A query of its own leaves this component's rows and position as they are; it has no owner
    // and ends with the function.
    TfwQuery query(nullptr);
    query.SetDBConnection(Connection());
    query.SetSQLText(
        QStringLiteral("SELECT COUNT(*) AS N FROM %1.Sales WHERE Empresa = :EMPRESA AND ZReport = :ZREPORT")
            .arg(kSchema));
    // The same report number in another company is no match.
    query.ParamByName(QStringLiteral("EMPRESA"))->setValue(Company());
    query.ParamByName(QStringLiteral("ZREPORT"))->setValue(zReport);
    query.Open();
    // COUNT without grouping always gives exactly one row, 0 included, so the field can be read
    // without testing for an empty result.
    return query.FieldByName(QStringLiteral("N"))->AsInteger() > 0;
}

// ---- lookups

TluGuides::TluGuides(QObject *owner)
    : TfwLookUpOf(owner, {.name = "luGuides", .key = "Name", .list = "Name", .window = "TkvEX001", .order = "Name"})
{
}

// Key and list are the same column, as for the guides, so the name picked from the list is itself
// the value stored in the sale's TourName.
TluTours::TluTours(QObject *owner)
    : TfwLookUpOf(owner, {.name = "luTours", .key = "Name", .list = "Name", .window = "TkvEX002", .order = "Name"})
{
}

} // namespace talvo::pos
