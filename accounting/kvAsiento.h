#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

#include "platform/core/Currency.h"

// A journal entry built in memory by a posting process before it is handed
// to the writer (TLDGAsiento) or to an interchange exporter, and the two
// accumulators the invoice posters add amounts up with. Nothing here touches
// the database; the caller owns the entry and everything it holds.
namespace talvo {

// Items of an owning list: kept in insertion order, freed with the list.
template<class Item> class TOwnedItems {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    Item *GetItem(int index) const { return m_items.at(static_cast<size_t>(index)).get(); }
    void Clear() { m_items.clear(); }

protected:
    Item *append()
    {
        m_items.push_back(std::make_unique<Item>());
        return m_items.back().get();
    }

private:
    std::vector<std::unique_ptr<Item>> m_items;
};

// One VAT rate of an invoice.
struct TAsientoIVALin {
    QString Cuenta; // the VAT account of the rate
    Currency Base;
    Currency PorcIVA;
    Currency CuotaIVA;
    Currency PorcRE;
    Currency CuotaRE;
};

// The data of one VAT-book record and its rates.
class TAsientoIVA final : public TOwnedItems<TAsientoIVALin> {
public:
    QChar Libro = QLatin1Char('R'); // "S" received; anything else is stored as issued
    int TipoFactura = 0; // 4 intra-community, 5 import/export, 6 reverse charge, 7 cash basis, 8 travel
    QString Cuenta;
    QString Nombre;
    int TipoNIF = 0;
    QString NIF;
    QString Pais;
    QString Serie;
    QString Documento;
    QDate Fecha;
    QDate FechaEmision; // null: the same as Fecha
    Currency IRPFBase;
    Currency IRPFImporte;
    Currency IRPFPorc;
    Currency FinanciacionImporte;
    Currency Suplidos;
    Currency PPagoImporte;
    Currency ImporteFactura;
    bool Naturaleza = false;
    QString DescripcionOperacion;

    TAsientoIVALin *AddLine(
        const QString &cuenta, Currency base, Currency porcIVA, Currency cuotaIVA, Currency porcRE, Currency cuotaRE);
    TAsientoIVALin *GetLinea(int index) const { return GetItem(index); }
};

// One bill created or settled with a line. The writer reads only Numero.
struct TAsientoEfecto {
    int Numero = 0;
    QDate FechaVto;
    Currency Importe;
    bool Cancelado = false;
    int TipoEfecto = 0;
    int Banco = 0;
    QString Comentario;
    int ConCCC = 0;
    QString CCC;
};

// The bills of a line, with the header the interchange file writes.
class TAsientoEfectos final : public TOwnedItems<TAsientoEfecto> {
public:
    QChar Cartera = QLatin1Char('C'); // "C" receivable, "P" payable
    QString Documento;
    QChar Serie = QLatin1Char('A');
    QString Cuenta;
    QDate FechaFactura;

    TAsientoEfecto *Add() { return append(); }
};

// A ledger account the writer makes sure exists, with the customer or
// supplier data copied into it.
class TAsientoCuenta final {
public:
    QString Cuenta;
    int GestionFicha = 0;
    int GestionCodigo = 0;
    QString NombreComercial;
    QString Titulo;
    QString Responsable;
    QString DirFiscal1;
    QString DirFiscal2;
    QString Poblacion;
    QString CPostal;
    QString Estado;
    QString Pais;
    QString DireccionPostal;
    QString Telefono1;
    QString Telefono2;
    QString Telefono3;
    QString Fax;
    QString NIF;
    QString EMail1;
    int RegimenIVA = 0;
    QString TipoIRPF;
    QString FormaPago;
    int DiaPago1 = 0;
    int DiaPago2 = 0;
    int DiaPago3 = 0;
    int TipoNIF = 0;

    void SetCuenta(const QString &code) { Cuenta = code.trimmed(); }
};

class TAsientoCuentas final : public TOwnedItems<TAsientoCuenta> {
public:
    TAsientoCuenta *Add() { return append(); }
};

class TLineaAsiento final {
public:
    QChar Signo; // "D" debit, "H" credit
    Currency Importe;
    QString Cuenta;
    QString Concepto;
    QString CodigoExport;
    QString Centro;
    QString Documento;
    QString Proyecto;
    int Efecto = 0; // the portfolio bill the line belongs to; 0 none

    // Created empty on first access.
    TAsientoIVA *GetIVA();
    TAsientoEfectos *GetEfectos();
    // Whether the register / list exists; they never create it. A line
    // carries an invoice exactly when HasIVA is true.
    bool HasIVA() const { return m_iva != nullptr; }
    bool HasEfectos() const { return m_efectos != nullptr; }
    const TAsientoIVA *IVA() const { return m_iva.get(); }
    const TAsientoEfectos *Efectos() const { return m_efectos.get(); }

private:
    std::unique_ptr<TAsientoIVA> m_iva;
    std::unique_ptr<TAsientoEfectos> m_efectos;
};

class TAsiento final : public TOwnedItems<TLineaAsiento> {
public:
    // An empty entry of series "A" dated today.
    TAsiento();
    ~TAsiento();
    TAsiento(const TAsiento &) = delete;
    TAsiento &operator=(const TAsiento &) = delete;

    int CodigoExport = 0; // interchange file only
    QString Comentario;

    TLineaAsiento *AddLine() { return append(); }
    TLineaAsiento *GetLinea(int index) const { return GetItem(index); }
    // Removes the lines and the accounts list; date, series, code and
    // comment stay.
    void Clear();
    // Created empty on first access.
    TAsientoCuentas *GetCuentas();
    bool HasCuentas() const { return m_cuentas != nullptr; }
    const TAsientoCuentas *Cuentas() const { return m_cuentas.get(); }

    QChar Serie() const { return m_serie; }
    // "A" or "B" in either case; anything else gives "A".
    void SetSerie(QChar serie);
    QDate Fecha() const { return m_fecha; }
    // The time of day is dropped.
    void SetFecha(const QDateTime &fecha) { m_fecha = fecha.date(); }
    void SetFecha(const QDate &fecha) { m_fecha = fecha; }

private:
    QChar m_serie = QLatin1Char('A');
    QDate m_fecha;
    std::unique_ptr<TAsientoCuentas> m_cuentas;
};

// An amount per pair of keys; keys match ignoring the case of ASCII letters.
struct TContrapartida {
    QString Clave1;
    QString Clave2;
    Currency Importe;
    quint8 Marca = 0;
};

class TContrapartidas final : public TOwnedItems<TContrapartida> {
public:
    // Adds to the matching item (its Marca stays) or appends a new one.
    bool Add(const QString &clave1, const QString &clave2, quint8 marca, Currency importe);
    // The first match in insertion order; null when none.
    TContrapartida *Find(const QString &clave1, const QString &clave2) const;
};

// Three amounts per four keys.
struct TContrapartidaGrupo {
    QString Clave1;
    QString Clave2;
    QString Clave3;
    QString Clave4;
    Currency Importe1;
    Currency Importe2;
    Currency Importe3;

    Currency GetImporte2() const { return Importe2; }
};

class TContrapartidasGrupos final : public TOwnedItems<TContrapartidaGrupo> {
public:
    bool Add(const QString &clave1, const QString &clave2, const QString &clave3, const QString &clave4,
        Currency importe1, Currency importe2, Currency importe3);
    TContrapartidaGrupo *Find(
        const QString &clave1, const QString &clave2, const QString &clave3, const QString &clave4) const;
    // The sum of Importe1.
    Currency Total() const;
};

} // namespace talvo
