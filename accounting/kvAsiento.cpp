/*
 * Implements an in-memory journal entry and the two keyed accumulators. Optional parts of an
 * entry, such as the VAT data, the bills and the accounts list, are created by the first call to
 * their getter and owned by the object that returns them. The accumulators search their items in
 * insertion order and either add to the match or append, so a set of keys keeps one item.
 */
#include "accounting/kvAsiento.h"

#include "framework/util/fwClass.h"
#include "framework/util/fwUtilsDates.h"

namespace talvo {
namespace {

// Keys compare as the accumulators' callers expect: ASCII letters folded,
// every other character as it is.
bool sameKey(const QString &a, const QString &b)
{
    // Comparing sizes first avoids folding both texts when they cannot match.
    return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b);
}

} // namespace

TAsientoIVALin *TAsientoIVA::AddLine(
    const QString &cuenta, Currency base, Currency porcIVA, Currency cuotaIVA, Currency porcRE, Currency cuotaRE)
{
    // Each item has its own allocation, so the returned pointer stays valid while more lines are
    // added, until the list is cleared or destroyed.
    TAsientoIVALin *line = append();
    line->Cuenta = cuenta;
    line->Base = base;
    line->PorcIVA = porcIVA;
    line->CuotaIVA = cuotaIVA;
    line->PorcRE = porcRE;
    line->CuotaRE = cuotaRE;
    return line;
}

TAsientoIVA *TLineaAsiento::GetIVA()
{
    // Calling this turns HasIVA true for good, so code that only wants to look must use HasIVA or
    // IVA instead.
    if (!m_iva)
        m_iva = std::make_unique<TAsientoIVA>();
    return m_iva.get();
}

TAsientoEfectos *TLineaAsiento::GetEfectos()
{
    if (!m_efectos)
        m_efectos = std::make_unique<TAsientoEfectos>();
    return m_efectos.get();
}

TAsiento::TAsiento()
    : m_fecha(Today())
{
}

TAsiento::~TAsiento()
{
    m_cuentas.reset();
    TOwnedItems<TLineaAsiento>::Clear();
}

void TAsiento::Clear()
{
    // The qualified name reaches the base list; a plain Clear() here would call itself without
    // end.
    TOwnedItems<TLineaAsiento>::Clear();
    m_cuentas.reset();
}

TAsientoCuentas *TAsiento::GetCuentas()
{
    if (!m_cuentas)
        m_cuentas = std::make_unique<TAsientoCuentas>();
    return m_cuentas.get();
}

void TAsiento::SetSerie(QChar serie)
{
    // Folding comes first, so 'b' is stored as 'B', while 'x' falls back to 'A'.
    const QChar upper = AsciiUpper(QString(serie)).at(0);
    m_serie = upper == QLatin1Char('B') ? upper : QLatin1Char('A');
}

bool TContrapartidas::Add(const QString &clave1, const QString &clave2, quint8 marca, Currency importe)
{
    // Adding 10 under "a" and then 5 under "A", with the same second key, leaves one item of 15
    // that keeps the spelling "a".
    if (TContrapartida *item = Find(clave1, clave2)) {
        item->Importe += importe;
        return true;
    }
    TContrapartida *item = append();
    item->Clave1 = clave1;
    item->Clave2 = clave2;
    item->Marca = marca;
    item->Importe = importe;
    return true;
}

TContrapartida *TContrapartidas::Find(const QString &clave1, const QString &clave2) const
{
    for (int i = 0; i < Count(); ++i) {
        TContrapartida *item = GetItem(i);
        if (sameKey(item->Clave1, clave1) && sameKey(item->Clave2, clave2))
            return item;
    }
    return nullptr;
}

bool TContrapartidasGrupos::Add(const QString &clave1, const QString &clave2, const QString &clave3,
    const QString &clave4, Currency importe1, Currency importe2, Currency importe3)
{
    TContrapartidaGrupo *item = Find(clave1, clave2, clave3, clave4);
    if (!item) {
        item = append();
        item->Clave1 = clave1;
        item->Clave2 = clave2;
        item->Clave3 = clave3;
        item->Clave4 = clave4;
    }
    // New and existing items share these additions; a new one starts from empty amounts.
    item->Importe1 += importe1;
    item->Importe2 += importe2;
    item->Importe3 += importe3;
    return true;
}

TContrapartidaGrupo *TContrapartidasGrupos::Find(
    const QString &clave1, const QString &clave2, const QString &clave3, const QString &clave4) const
{
    for (int i = 0; i < Count(); ++i) {
        TContrapartidaGrupo *item = GetItem(i);
        if (sameKey(item->Clave1, clave1) && sameKey(item->Clave2, clave2) && sameKey(item->Clave3, clave3)
            && sameKey(item->Clave4, clave4))
            return item;
    }
    return nullptr;
}

Currency TContrapartidasGrupos::Total() const
{
    Currency total;
    for (int i = 0; i < Count(); ++i)
        total += GetItem(i)->Importe1;
    return total;
}

} // namespace talvo
