/*
 * Holds the built-in rows of several reference tables and appends them to a data component. Each
 * set of rows is built once, on the first call, in a function-local static, and the const
 * reference handed out stays good until the program ends. Field names and row values run in
 * parallel: value i of a row belongs to column i, and AppendReferenceRows relies on that when it
 * sets the fields by name. It opens no transaction of its own, so a caller that wants all rows or
 * none has to provide one.
 */
#include "masterdata/ReferenceRows.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwCursor.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// The literals carry accents, as in "En fábrica", so they are read as UTF-8; reading them as
// Latin-1 would turn each accented letter into two characters.
QVariantList rrTextRow(std::initializer_list<const char *> texts)
{
    QVariantList row;
    for (const char *t : texts)
        row << QString::fromUtf8(t);
    return row;
}

TReferenceRows rrCodeAndDescriptionRows(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    // The code must stay first and the description second, because the pairs below are added in
    // that order.
    TReferenceRows out {{QStringLiteral("Codigo"), QStringLiteral("Descripcion")}, {}};
    for (const auto &[code, description] : rows)
        out.rows << rrTextRow({code, description});
    return out;
}

// Gives the component's controls back however the fill ends.
class RrControlsOff final {
public:
    explicit RrControlsOff(TfwDataComponent &dc)
        : m_dc(dc)
    {
        m_dc.DisableControls();
    }
    ~RrControlsOff() { m_dc.EnableControls(); }
    RrControlsOff(const RrControlsOff &) = delete;
    RrControlsOff &operator=(const RrControlsOff &) = delete;

private:
    // Held by reference: the component must outlive this guard, whose destructor still calls it.
    TfwDataComponent &m_dc;
};

} // namespace

const TReferenceRows &DefaultIncoterms()
{
    // The lambda is run by the static's initialisation, which C++ performs once even when several
    // threads make the first call together.
    static const TReferenceRows rows = [] {
        // The English description comes before the Spanish one, and the rows follow that order.
        // Changing the order in one place only would store the texts in each other's columns.
        TReferenceRows r {
            {QStringLiteral("Codigo"), QStringLiteral("DescripcionIngles"), QStringLiteral("Descripcion")}, {}};
        r.rows << rrTextRow(
            {"CFR", "Cost and Freight (named destination port)", "Coste y flete (puerto de destino convenido)"})
               << rrTextRow({"CIF", "Cost, Insurance and Freight (named destination port)",
                      "Ccoste, seguro y flete (puerto de destino convenido)"})
               << rrTextRow({"CIP", "Carriage and Insurance Paid (To) (named place of destination)",
                      "Transporte y seguro pagados hasta (lugar de destino convenido)"})
               << rrTextRow({"CPT", "Carriage Paid To (named place of destination)",
                      "Transporte pagado hasta (lugar de destino convenido)"})
               << rrTextRow({"DAP", "Delivered At Place (named destination place)",
                      "Entregado en un punto (lugar de destino convenido)"})
               << rrTextRow({"DAT", "Delivered At Terminal (named port)",
                      "Entregado en terminal (puerto de destino convenido)"})
               << rrTextRow({"DDP", "Delivered Duty Paid (named destination place)",
                      "Entregada derechos pagados (lugar de destino convenido)"})
               << rrTextRow({"EXW", "Ex Works (named place)", "En fábrica (lugar convenido)"})
               << rrTextRow({"FAS", "Free Alongside Ship (named loading port)",
                      "Franco al costado del buque (puerto de carga convenido)"})
               << rrTextRow({"FCA", "Free Carrier (named place)", "Franco transportista (lugar convenido)"})
               << rrTextRow(
                      {"FOB", "Free On Board (named loading port)", "Franco a bordo (puerto de carga convenido)"});
        return r;
    }();
    return rows;
}

const TReferenceRows &DefaultTransportModes()
{
    // There is no mode 6.
    static const TReferenceRows rows
        = rrCodeAndDescriptionRows({{"1", "MARITIMO"}, {"2", "FERROCARRIL"}, {"3", "CARRETERA"}, {"4", "AEREO"},
            {"5", "POSTALES"}, {"7", "INSTALACIONES FIJAS"}, {"8", "NAVEGACIÓN INTERIOR"}, {"9", "AUTOPROPULSIÓN"}});
    return rows;
}

const TReferenceRows &DefaultTransactionNatures()
{
    // One text serves both the one-digit and the two-digit code, 7 and 70 here and 8 and 80 below,
    // so a change reaches both rows.
    static const char *const kDefence
        = "Operaciones en el marco de programas comunes de defensa u otros programas intergubernamentales de "
          "fabricación conjunta (ejemplo Airbus)";
    // The text is stored cut short as it has always been.
    static const char *const kConstruction
        = "Suministro de materiales y maquinaria en el marco de un contrato general de construcción o de ingeniería "
          "civil para el que no sea necesaria una facturación sepa";
    // The codes are texts, so "7" and "70" are separate rows. Descriptions are not unique: 19 and
    // 29 both read "Otras", and only the code tells them apart.
    static const TReferenceRows rows = rrCodeAndDescriptionRows({
        {"11", "Compraventa en firme"},
        {"12",
            "Entrega para venta a la vista o de prueba, para consignación o con la mediación de un agente "
            "comisionista"},
        {"13", "Trueque (compensación en especies)"},
        {"14", "Arrendamiento financiero (alquiler-venta)"},
        {"15", "Compras personales de viajeros"},
        {"19", "Otras"},
        {"21", "Devolución de mercancías"},
        {"22", "Sustitución de mercancías devueltas"},
        {"23", "Sustitución (por ejemplo bajo garantía) de mercancías no devueltas"},
        {"29", "Otras"},
        {"31",
            "Mercancías suministradas en el marco de programas de ayuda promovidos o financiados parcial o "
            "totalmente por la Comunidad Europea"},
        {"32", "Otras ayudas gubernamentales"},
        {"33", "Otras ayudas (privadas, organizaciones no gubernamentales)"},
        {"41", "Mercancías destinadas a regresar al país de exportación inicial"},
        {"42", "Mercancías no destinadas a regresar al país de exportación inicial"},
        {"44",
            "Operaciones con vistas a una transformación o una reparación: Reparación o mantenimiento a título "
            "gratuitos"},
        {"45",
            "Operaciones con vistas a una transformación o una reparación: Reparación o mantenimiento a título "
            "oneroso"},
        {"51", "Mercancías que regresan al país de exportación inicial"},
        {"52", "Mercancías que no regresan al país de exportación inicial"},
        {"54", "Operaciones consiguientes a una transformación: Reparación o mantenimiento a título gratuitos"},
        {"55", "Operaciones consiguientes a una transformación: Reparación o mantenimiento a título oneroso"},
        {"61", "Alquiler, préstamo arrendamiento operativo"},
        {"62", "Otros usos temporales"},
        {"7", kDefence},
        {"70", kDefence},
        {"8", kConstruction},
        {"80", kConstruction},
        {"91", "Alquiler, préstamo y arrendamiento operativo superior a 24 meses"},
        {"99", "Otra"},
    });
    return rows;
}

const TReferenceRows &DefaultPhytosanitaryClasses()
{
    static const TReferenceRows rows = rrCodeAndDescriptionRows(
        {{"Cat. A", "Productos de toxicidad baja"}, {"Cat. B", "Productos moderadamente tóxicos"},
            {"Cat. C", "Productos muy peligrosos"}, {"Xn", "Nocivo"}, {"T", "Tóxico"}, {"T+", "Muy tóxico"},
            {"C", "Corrosivos"}, {"Xi", "Irritante"}, {"F", "Fácilmente inflamables"}, {"E", "Explosivos"}});
    return rows;
}

const TReferenceRows &DefaultIRPFTypes()
{
    static const TReferenceRows rows = [] {
        TReferenceRows r {{QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("PorcIRPF"),
                              QStringLiteral("Grupo")},
            {}};
        // The rate is given in hundredths of a percent, while a raw Currency counts
        // ten-thousandths, hence the factor 100: 1950 becomes raw 195000, which is 19.50. Staying
        // with integers keeps the decimals exact, with no double in between.
        const auto row = [&r](const char *code, const char *description, std::int64_t hundredths, int group) {
            r.rows << QVariantList {QString::fromUtf8(code), QString::fromUtf8(description),
                QVariant::fromValue(Currency::fromRaw(hundredths * 100)), group};
        };
        // Groups: 1 "Profesionales", 2 "Alquileres", 3 "Agricolas y Ganaderas".
        row("Profesional", "Retenciones Profesionales", 1500, 1);
        row("Profes_Nuevo", "Retenciones Profesionales Nuevos", 900, 1);
        row("Inmobiliario", "Retenciones Capital Inmobiliario", 1950, 2);
        row("Agricola", "Retenciones Actividades Agrícolas", 200, 3);
        return r;
    }();
    return rows;
}

// Only builds the text; it neither checks that the table is empty nor asks the question.
QString EmptyTableQuestion(const QString &caption)
{
    return QStringLiteral("La tabla \"%1\" esta vacia. ¿Desea cargarla con datos de ejemplo?").arg(caption);
}

void AppendReferenceRows(TfwDataComponent &dc, const TReferenceRows &rows, std::optional<int> company)
{
    // The two guards end in reverse order, so the controls come back while the hourglass still
    // stands.
    const TfwHourglass hourglass;
    const RrControlsOff controlsOff(dc);
    dataset::DataSet *data = dc.DataSet();
    for (const QVariantList &row : rows.rows) {
        dc.OpenAndAppend();
        try {
            // A table without a company column ignores the company instead of failing, and without
            // a company the column keeps what the new row gave it. It is set before the row's own
            // values, so a row that names the same column has the last word.
            if (company && dc.GetCompanyField())
                dc.GetCompanyField()->setAsInteger(*company);
            // Each row needs at least as many values as there are fields, since at() does not
            // allow an index past the end; surplus values are ignored. For the first Incoterm, i =
            // 0 sets Codigo to "CFR", i = 1 the English text and i = 2 the Spanish one.
            for (qsizetype i = 0; i < rows.fields.size(); ++i)
                data->FieldByName(rows.fields.at(i))->setValue(row.at(i));
            dc.Post();
        } catch (...) {
            // The failed row does not stay behind as a pending insert.
            if (dc.State() == dataset::DataSetState::Insert)
                dc.Cancel();
            // Throwing on ends the fill at this row: if the third of four fails, the first two
            // stay posted and the fourth is not tried.
            throw;
        }
    }
}

void AddDefaultIRPFTypes(int company, TfwConnection *connection)
{
    QObject owner;
    // The cast gives both branches of the conditional the same pointer type.
    auto *types = TfwDataComponent::Create<TdcTiposIRPF>(&owner, QStringLiteral("dcDefaultIRPFTypes"),
        connection ? connection : static_cast<TfwConnection *>(SessionConnection), TfwContext {.Company = company});
    // The company is needed twice: in the context the component works with, and here for the
    // company column of each row. Nothing looks for rows already there, so a second call for the
    // same company tries to append the same four codes again.
    AppendReferenceRows(*types, DefaultIRPFTypes(), company);
}

} // namespace talvo
