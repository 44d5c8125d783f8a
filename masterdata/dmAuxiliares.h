/*
 * Gives the shared small tables their data components and popup lists, driven by the declarations
 * that AuxiliaryTables() returns. A concrete class hands its table name to TdcAuxiliar or
 * TluAuxiliar, which keeps a pointer to the matching declaration and takes key, columns and
 * captions from there. Each list built on TluAuxiliar also holds a factory function, through which
 * it gets a data component of the right class for its rows. Classes with rules of their own
 * override DefineFields, DataNewRecord or Validate; the others add nothing but their table name.
 * The classification lists share one table and differ by a code, and TluTarifas stands apart with
 * a query instead of a data component.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"

// The small tables every area shares (countries, carriers, tax types,
// tariffs, accounting groups, centres, currencies, classification tables
// and the rest): one family declared once in AuxiliaryTables(), each member
// a thin named class over its row of that table.
namespace talvo {

// Both types appear below only as pointers, so naming them is enough here. Code that calls through
// Query() or uses a connection must include their full declarations itself.
class TfwConnection;
class TfwQuery;

// Text has the value zero, so a column whose type is left out of its initialiser becomes a Text
// column. The enum is scoped, so a type cannot slip into flags or width by an implicit conversion.
enum class TAuxFieldType : quint8 { Text, Smallint, Integer, Fixed, Float, DateTime, Boolean };

// Rules of a column of the family.
enum TAuxColumnFlag : unsigned {
    // Each flag is one bit, so a column combines them with | and code tests them with &. For
    // example acRequired | acCode | acUpper is 1 + 2 + 4 = 7. The enum is unscoped so that such a
    // sum goes into the unsigned flags field without a cast. A new flag must take an unused bit.
    acRequired = 1u << 0,
    acCode = 1u << 1, // refuses " % & ' * | and trims, first letter upper case
    acUpper = 1u << 2,
    acBlankIsNull = 1u << 3,
    // This flag and acKeyEdit stand for two values of one setting, the edit mode, but are separate
    // bits (16 and 32). The type does not stop a column from carrying both, so a declaration
    // should set at most one.
    acReadOnly = 1u << 4, // edit mode 1
    acKeyEdit = 1u << 5, // edit mode 2: editable while inserting
    acHidden = 1u << 6,
    acLeft = 1u << 7,
};

// One column of a member, filled as an aggregate: values given by position follow the order of the
// fields, and several neighbours are plain text pointers, so swapping two of them compiles and
// silently changes the meaning. Trailing fields may be left out and then give no flags, width 0
// and null pointers. The pointers own nothing; the text they point to, normally a string literal,
// must live as long as the table.
struct TAuxColumn {
    const char *name;
    TAuxFieldType type;
    const char *label;
    unsigned flags = 0;
    int width = 0;
    // The class is named as text, which the compiler cannot check. Renaming a list class means
    // changing every declaration that names it.
    const char *lookup = nullptr; // list class name
    const char *editModule = nullptr;
    const char *format = nullptr; // display format, or enumeration text ("|a|b")
};

// One member of the family, also filled as an aggregate. Because perCompany sits between key and
// caption, a declaration written by position has to state it, even when it is true, before it can
// give the caption.
struct TAuxTable {
    const char *table;
    // For example "A;B" declares a key of two columns. Empresa stays out of this text even for a
    // company table; perCompany is what tells that the rows belong to a company.
    const char *key; // ";"-separated, without Empresa
    bool perCompany = true;
    const char *caption;
    const char *lookup = nullptr; // list class, or none
    const char *lookupKey = nullptr;
    const char *lookupShown = nullptr;
    const char *editModule = nullptr;
    const char *lookupOrder = nullptr;
    // Chooses the connection for this member's own popup list, not for the data component a window
    // edits. False leaves the list on the thread's shared read-only connection.
    bool lookupOnSessionConnection = false;
    int dropDownRows = 0; // 0: the list's default
    // The empty default lets a declaration stop at any earlier optional field.
    std::vector<TAuxColumn> columns = {};
};

// Every member, in the order the family lists them.
const std::vector<TAuxTable> &AuxiliaryTables();
// The member of a table; null for a table that is not one.
const TAuxTable *AuxiliaryTable(const QString &table);

// Enumerations of the IRPF types: Grupo and CalculoIRPF.
const QStringList &IrpfGroupNames();
const QStringList &IrpfBaseNames();

// The reserved codes a tariff column may hold besides the tariffs of Tarifas.
inline constexpr const char *TariffPurchaseCode = "TARIFACOMPRA";
// Like TariffPurchaseCode, this is a value that tariff columns hold, so changing the text would
// leave rows already stored with the old one unmatched. Declaring both inline gives a single
// definition however many sources include this header.
inline constexpr const char *TariffNetCostCode = "COSTENETO";

// The data component of one member: table, key, scope, caption and columns
// come from the member's declaration.
class TdcAuxiliar : public TfwDataComponent {
    Q_OBJECT
public:
    // Dereferences without a check, so the constructor must have found a declaration. The
    // reference points into shared data, which is why it is const.
    const TAuxTable &Definition() const { return *m_definition; }

protected:
    // Protected, so a component is made only through a named subclass. The table text must be one
    // the family declares, because AuxiliaryTable() gives null for any other name.
    TdcAuxiliar(QObject *owner, const char *table);
    void GetParams(TfwDCParams &params) override;
    // Builds the fields from the declared columns. A subclass that overrides this gets those
    // columns only if its version calls this one.
    void DefineFields() override;

private:
    // Points at the shared declaration and does not own it. The declarations must therefore stay
    // in place for as long as a component exists; adding to their vector later could move them and
    // leave this pointer dangling.
    const TAuxTable *m_definition;
};

// Turns a component class into an ordinary function, so that a list can store which class to make
// without being a template itself. The signature must stay equal to TAuxComponentFactory, or
// taking its address in the list constructors no longer compiles.
template<class T>
TfwDataComponent *CreateAuxiliary(QObject *owner, TfwConnection *connection, const TfwContext &context)
{
    // T is fixed at compile time and the result comes back as the base type, so callers reach what
    // T adds through virtual methods.
    return TfwDataComponent::Create<T>(owner, QString(), connection, context);
}
using TAuxComponentFactory
    = TfwDataComponent *(*)(QObject *owner, TfwConnection *connection, const TfwContext &context);

// The popup list of one member: its own data component, made once on the
// thread's shared read-only lookup connection (or the session's for the
// members that say so), every row of the table (of the current company for
// company tables) at each drop-down.
class TluAuxiliar : public TfwLookUpList {
    Q_OBJECT
public:
    // Null until the list has made its component, so a caller that may come before the first use
    // must check it.
    TfwDataComponent *Component() const { return m_dc; }
    void PrepareList() override;
    bool OpenList() override;

protected:
    // The table name and the factory are given separately, and nothing at compile time ties them
    // together. A subclass must pass the component class of the same table, as TluPaises does with
    // "Paises" and TdcPaises; a mismatch would describe one table and read another.
    TluAuxiliar(QObject *owner, const char *table, TAuxComponentFactory factory);
    const TAuxTable &Definition() const { return *m_definition; }

private:
    const TAuxTable *m_definition;
    // Kept because the component is not made in the constructor call itself but through this
    // pointer later, once a connection and a context are at hand.
    TAuxComponentFactory m_factory;
    TfwDataComponent *m_dc = nullptr;
};

// VAT types: new types carry the usual ledger accounts and IRPF withholding.
class TdcTiposIVA : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcTiposIVA(QObject *owner)
        : TdcAuxiliar(owner, "TiposIVA")
    {
    }

protected:
    // Fills in the defaults of a new row only; existing rows keep the accounts and withholding
    // they were saved with.
    void DataNewRecord() override;
};

// Overrides DefineFields as well as DataNewRecord because this table has enumerated columns, Grupo
// and CalculoIRPF, whose names come from IrpfGroupNames() and IrpfBaseNames().
class TdcTiposIRPF : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcTiposIRPF(QObject *owner)
        : TdcAuxiliar(owner, "TiposIRPF")
    {
    }

protected:
    void DefineFields() override;
    void DataNewRecord() override;
};

// Ledger accounts of each pair of a business and a product group. New rows
// get their accounts typed in short form ("7.1"), through the fields' text
// path, so that a window that expands account codes there expands them.
class TdcGruposContablesCtas : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcGruposContablesCtas(QObject *owner)
        : TdcAuxiliar(owner, "GruposContablesCtas")
    {
    }

protected:
    // The defaults have to be set as text, not as typed values: a window that expands short
    // account codes listens on the text path, and a value assigned past it would stay as "7.1".
    void DataNewRecord() override;
};

// Centres: a centre always has a series "A".."Z".
class TdcCentros : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcCentros(QObject *owner)
        : TdcAuxiliar(owner, "Centros")
    {
    }

protected:
    void DefineFields() override;
    // Virtual dispatch comes here instead of to the inherited Validate, so inherited checks run
    // only if this version calls them. This is the place that keeps a centre without a proper
    // series from being saved.
    void Validate() override;
};

// From here on the components have no behaviour of their own; a change to their columns or
// captions belongs in the table's declaration. They are still written out one by one because Qt's
// moc does not accept Q_OBJECT in a class template.
class TdcPaises : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcPaises(QObject *owner)
        : TdcAuxiliar(owner, "Paises")
    {
    }
};

// No popup list is declared here for this table, so a column cannot name one of the lists below to
// choose a postal code.
class TdcCodigosPostales : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcCodigosPostales(QObject *owner)
        : TdcAuxiliar(owner, "CodigosPostales")
    {
    }
};

class TdcIdiomas : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcIdiomas(QObject *owner)
        : TdcAuxiliar(owner, "Idiomas")
    {
    }
};

class TdcTransportistas : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcTransportistas(QObject *owner)
        : TdcAuxiliar(owner, "Transportistas")
    {
    }
};

// A table separate from Transportistas, with its own declaration and key. The list
// TluTransportistas reads the carriers, not these rows.
class TdcTransportistasTarifas : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcTransportistasTarifas(QObject *owner)
        : TdcAuxiliar(owner, "TransportistasTarifas")
    {
    }
};

class TdcRutas : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcRutas(QObject *owner)
        : TdcAuxiliar(owner, "Rutas")
    {
    }
};

class TdcPortes : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcPortes(QObject *owner)
        : TdcAuxiliar(owner, "Portes")
    {
    }
};

class TdcZonas : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcZonas(QObject *owner)
        : TdcAuxiliar(owner, "Zonas")
    {
    }
};

// Used for editing the tariffs. Its popup list, TluTarifas, does not go through this component, so
// a rule added here has no effect on what the list shows.
class TdcTarifas : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcTarifas(QObject *owner)
        : TdcAuxiliar(owner, "Tarifas")
    {
    }
};

class TdcGruposContablesNegocio : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcGruposContablesNegocio(QObject *owner)
        : TdcAuxiliar(owner, "GruposContablesNegocio")
    {
    }
};

class TdcGruposContablesProductos : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcGruposContablesProductos(QObject *owner)
        : TdcAuxiliar(owner, "GruposContablesProductos")
    {
    }
};

class TdcUnidadesMedida : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcUnidadesMedida(QObject *owner)
        : TdcAuxiliar(owner, "UnidadesMedida")
    {
    }
};

class TdcMonedas : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcMonedas(QObject *owner)
        : TdcAuxiliar(owner, "Monedas")
    {
    }
};

// Like MonedasCotizaciones below, a table beside Monedas with its own component and no popup list
// here; TluMonedas reads only Monedas.
class TdcMonedasFracciones : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcMonedasFracciones(QObject *owner)
        : TdcAuxiliar(owner, "MonedasFracciones")
    {
    }
};

class TdcMonedasCotizaciones : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcMonedasCotizaciones(QObject *owner)
        : TdcAuxiliar(owner, "MonedasCotizaciones")
    {
    }
};

// One table holds the rows of all the classification tables, told apart by a code. This component
// does not choose one; the TluCTC_ lists do that with the code they are built with.
class TdcTablasClasificacion : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcTablasClasificacion(QObject *owner)
        : TdcAuxiliar(owner, "TablasClasificacion")
    {
    }
};

class TdcPedidosPeriocidad : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcPedidosPeriocidad(QObject *owner)
        : TdcAuxiliar(owner, "PedidosPeriocidad")
    {
    }
};

class TdcEmpleados : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcEmpleados(QObject *owner)
        : TdcAuxiliar(owner, "Empleados")
    {
    }
};

class TdcCentralesCompra : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcCentralesCompra(QObject *owner)
        : TdcAuxiliar(owner, "CentralesCompra")
    {
    }
};

class TdcPuntosOperacionales : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcPuntosOperacionales(QObject *owner)
        : TdcAuxiliar(owner, "PuntosOperacionales")
    {
    }
};

class TdcActividades : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcActividades(QObject *owner)
        : TdcAuxiliar(owner, "Actividades")
    {
    }
};

class TdcCodigosAnalisis : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcCodigosAnalisis(QObject *owner)
        : TdcAuxiliar(owner, "CodigosAnalisis")
    {
    }
};

// This name is spelt Intraestat, while the three classes after it use Intrastat. The table text
// here, the one in TluIntraestatCodigosNC and the declaration must all keep the same spelling,
// since the declaration is looked up by name.
class TdcIntraestatCodigosNC : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcIntraestatCodigosNC(QObject *owner)
        : TdcAuxiliar(owner, "IntraestatCodigosNC")
    {
    }
};

class TdcIntrastatModoTransporte : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcIntrastatModoTransporte(QObject *owner)
        : TdcAuxiliar(owner, "IntrastatModoTransporte")
    {
    }
};

class TdcIntrastatNaturalezaTransaccion : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcIntrastatNaturalezaTransaccion(QObject *owner)
        : TdcAuxiliar(owner, "IntrastatNaturalezaTransaccion")
    {
    }
};

class TdcIntrastatPuerto : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcIntrastatPuerto(QObject *owner)
        : TdcAuxiliar(owner, "IntrastatPuerto")
    {
    }
};

class TdcIncoterms : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcIncoterms(QObject *owner)
        : TdcAuxiliar(owner, "Incoterms")
    {
    }
};

class TdcBancosBIC : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcBancosBIC(QObject *owner)
        : TdcAuxiliar(owner, "BancosBIC")
    {
    }
};

class TdcAlergenos : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcAlergenos(QObject *owner)
        : TdcAuxiliar(owner, "Alergenos")
    {
    }
};

class TdcPalets : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcPalets(QObject *owner)
        : TdcAuxiliar(owner, "Palets")
    {
    }
};

class TdcClasificacionFitosanitarios : public TdcAuxiliar {
    Q_OBJECT
public:
    explicit TdcClasificacionFitosanitarios(QObject *owner)
        : TdcAuxiliar(owner, "ClasificacionFitosanitarios")
    {
    }
};

// The simple lists follow one pattern: the table name picks the declaration and the factory picks
// the component. The component class has to be declared above the list that names it, because its
// constructor is instantiated from here.
class TluPaises : public TluAuxiliar {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the constructor into the Qt meta-object, so a list can be created through
    // QMetaObject::newInstance without code that names its type at compile time. Without it
    // newInstance returns null. The default owner lets it be created with no argument too.
    Q_INVOKABLE explicit TluPaises(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Paises", &CreateAuxiliary<TdcPaises>)
    {
    }
};

class TluIdiomas : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluIdiomas(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Idiomas", &CreateAuxiliary<TdcIdiomas>)
    {
    }
};

class TluTransportistas : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluTransportistas(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Transportistas", &CreateAuxiliary<TdcTransportistas>)
    {
    }
};

class TluRutas : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluRutas(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Rutas", &CreateAuxiliary<TdcRutas>)
    {
    }
};

class TluPortes : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluPortes(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Portes", &CreateAuxiliary<TdcPortes>)
    {
    }
};

class TluZonas : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluZonas(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Zonas", &CreateAuxiliary<TdcZonas>)
    {
    }
};

class TluTiposIVA : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluTiposIVA(QObject *owner = nullptr)
        : TluAuxiliar(owner, "TiposIVA", &CreateAuxiliary<TdcTiposIVA>)
    {
    }
};

class TluTiposIRPF : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluTiposIRPF(QObject *owner = nullptr)
        : TluAuxiliar(owner, "TiposIRPF", &CreateAuxiliary<TdcTiposIRPF>)
    {
    }
};

class TluGruposContablesNegocio : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluGruposContablesNegocio(QObject *owner = nullptr)
        : TluAuxiliar(owner, "GruposContablesNegocio", &CreateAuxiliary<TdcGruposContablesNegocio>)
    {
    }
};

class TluGruposContablesProductos : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluGruposContablesProductos(QObject *owner = nullptr)
        : TluAuxiliar(owner, "GruposContablesProductos", &CreateAuxiliary<TdcGruposContablesProductos>)
    {
    }
};

class TluUnidadesMedida : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluUnidadesMedida(QObject *owner = nullptr)
        : TluAuxiliar(owner, "UnidadesMedida", &CreateAuxiliary<TdcUnidadesMedida>)
    {
    }
};

class TluMonedas : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluMonedas(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Monedas", &CreateAuxiliary<TdcMonedas>)
    {
    }
};

// The component made for this list is a full TdcCentros, so its DefineFields override also shapes
// the fields the list reads.
class TluCentros : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCentros(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Centros", &CreateAuxiliary<TdcCentros>)
    {
    }
};

class TluPedidosPeriocidad : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluPedidosPeriocidad(QObject *owner = nullptr)
        : TluAuxiliar(owner, "PedidosPeriocidad", &CreateAuxiliary<TdcPedidosPeriocidad>)
    {
    }
};

class TluCentralesCompra : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCentralesCompra(QObject *owner = nullptr)
        : TluAuxiliar(owner, "CentralesCompra", &CreateAuxiliary<TdcCentralesCompra>)
    {
    }
};

class TluPuntosOperacionales : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluPuntosOperacionales(QObject *owner = nullptr)
        : TluAuxiliar(owner, "PuntosOperacionales", &CreateAuxiliary<TdcPuntosOperacionales>)
    {
    }
};

class TluActividades : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluActividades(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Actividades", &CreateAuxiliary<TdcActividades>)
    {
    }
};

class TluCodigosAnalisis : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCodigosAnalisis(QObject *owner = nullptr)
        : TluAuxiliar(owner, "CodigosAnalisis", &CreateAuxiliary<TdcCodigosAnalisis>)
    {
    }
};

class TluIntraestatCodigosNC : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluIntraestatCodigosNC(QObject *owner = nullptr)
        : TluAuxiliar(owner, "IntraestatCodigosNC", &CreateAuxiliary<TdcIntraestatCodigosNC>)
    {
    }
};

class TluIntrastatModoTransporte : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluIntrastatModoTransporte(QObject *owner = nullptr)
        : TluAuxiliar(owner, "IntrastatModoTransporte", &CreateAuxiliary<TdcIntrastatModoTransporte>)
    {
    }
};

class TluIntrastatNaturalezaTransaccion : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluIntrastatNaturalezaTransaccion(QObject *owner = nullptr)
        : TluAuxiliar(owner, "IntrastatNaturalezaTransaccion", &CreateAuxiliary<TdcIntrastatNaturalezaTransaccion>)
    {
    }
};

class TluIntrastatPuerto : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluIntrastatPuerto(QObject *owner = nullptr)
        : TluAuxiliar(owner, "IntrastatPuerto", &CreateAuxiliary<TdcIntrastatPuerto>)
    {
    }
};

class TluIncoterms : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluIncoterms(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Incoterms", &CreateAuxiliary<TdcIncoterms>)
    {
    }
};

class TluBancosBIC : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluBancosBIC(QObject *owner = nullptr)
        : TluAuxiliar(owner, "BancosBIC", &CreateAuxiliary<TdcBancosBIC>)
    {
    }
};

class TluAlergenos : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluAlergenos(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Alergenos", &CreateAuxiliary<TdcAlergenos>)
    {
    }
};

class TluPalets : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluPalets(QObject *owner = nullptr)
        : TluAuxiliar(owner, "Palets", &CreateAuxiliary<TdcPalets>)
    {
    }
};

class TluClasificacionFitosanitarios : public TluAuxiliar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluClasificacionFitosanitarios(QObject *owner = nullptr)
        : TluAuxiliar(owner, "ClasificacionFitosanitarios", &CreateAuxiliary<TdcClasificacionFitosanitarios>)
    {
    }
};

// Classification lists: the rows of one classification table of
// TablasClasificacion. The base list itself shows nothing.
class TluTablasClasificacion : public TluAuxiliar {
    Q_OBJECT
public:
    // Delegates to the protected constructor with no code and no edit module. It keeps the base
    // list constructible by itself through the meta-object, like the others.
    Q_INVOKABLE explicit TluTablasClasificacion(QObject *owner = nullptr)
        : TluTablasClasificacion(owner, QString(), QString())
    {
    }
    QString TableCode() const { return m_tableCode; }
    // Overridden because the inherited version opens every row of the table, which here would mix
    // the entries of all classifications. The table code narrows the rows to one of them.
    bool OpenList() override;

protected:
    // The edit module is a parameter here, while other lists can take it from their declaration:
    // all classification lists share the single TablasClasificacion declaration, which has room
    // for only one module.
    TluTablasClasificacion(QObject *owner, const QString &tableCode, const QString &editModule);

private:
    // Set for the list as a whole and readable through TableCode(); no setter is offered, so a
    // different classification needs a different list object.
    QString m_tableCode;
};

// Each list below differs from the others by two texts alone. This one shows the rows of code CL01
// and uses module TkvGN017, while its neighbour pairs CL02 with TkvGN018. A further classification
// needs another such class with its own code and module.
class TluCTC_Cliente1 : public TluTablasClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCTC_Cliente1(QObject *owner = nullptr)
        : TluTablasClasificacion(owner, QStringLiteral("CL01"), QStringLiteral("TkvGN017"))
    {
    }
};

class TluCTC_Cliente2 : public TluTablasClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCTC_Cliente2(QObject *owner = nullptr)
        : TluTablasClasificacion(owner, QStringLiteral("CL02"), QStringLiteral("TkvGN018"))
    {
    }
};

// The module numbers do not follow the order of the classes: PV01 and PV02 use TkvGN021 and
// TkvGN022, and the product lists after them use 019 and 020. Copying a class and adding one to
// the number can therefore hit a module already taken.
class TluCTC_Proveedor1 : public TluTablasClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCTC_Proveedor1(QObject *owner = nullptr)
        : TluTablasClasificacion(owner, QStringLiteral("PV01"), QStringLiteral("TkvGN021"))
    {
    }
};

class TluCTC_Proveedor2 : public TluTablasClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCTC_Proveedor2(QObject *owner = nullptr)
        : TluTablasClasificacion(owner, QStringLiteral("PV02"), QStringLiteral("TkvGN022"))
    {
    }
};

class TluCTC_Producto1 : public TluTablasClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCTC_Producto1(QObject *owner = nullptr)
        : TluTablasClasificacion(owner, QStringLiteral("PR01"), QStringLiteral("TkvGN019"))
    {
    }
};

class TluCTC_Producto2 : public TluTablasClasificacion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCTC_Producto2(QObject *owner = nullptr)
        : TluTablasClasificacion(owner, QStringLiteral("PR02"), QStringLiteral("TkvGN020"))
    {
    }
};

// The tariffs of the current company, read once per drop-down into memory,
// and the two reserved codes, which exist only in the list.
class TluTarifas : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluTarifas(QObject *owner = nullptr);
    // Gives the query that belongs to this list, or null while it has not been made. Callers
    // should not keep its rows across drop-downs, since each one reads them anew.
    TfwQuery *Query() const { return m_query; }
    void PrepareList() override;
    // The reserved codes TariffPurchaseCode and TariffNetCostCode are joined to the rows in memory
    // and never written to Tarifas. Code that takes a choice from this list must therefore expect
    // a code with no matching tariff row.
    bool OpenList() override;

private:
    TfwQuery *m_query = nullptr;
};

} // namespace talvo
