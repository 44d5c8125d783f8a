#pragma once

#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"

// What customers and suppliers share: the address block of their documents
// and the companion tables both keep (categories, notes, links and contacts),
// the same columns and rules but for the table and the column of their owner
// ("Cliente", "Proveedor"), which each side names as its own member.
namespace talvo {

// The lines of a party's address block, joined by CR LF: name, a distinct
// fiscal name, then the postal text (`postal`, when there is one) or the
// fiscal address lines, the town with its province, and the country.
template<class Party> QString PartyAddressBlock(const Party &dc, bool postal)
{
    const auto given = [](const QString &text) { return !text.trimmed().isEmpty(); };
    const QString crLf = QStringLiteral("\r\n");
    QStringList lines;
    const QString name = dc.Nombre->AsString();
    lines << name;
    const QString fiscalName = dc.NombreFiscal->AsString();
    if (given(fiscalName) && fiscalName.trimmed().toUpper() != name.trimmed().toUpper())
        lines << fiscalName;
    if (postal && given(dc.DireccionPostal->AsString())) {
        lines << dc.DireccionPostal->AsString();
        return lines.join(crLf);
    }
    if (given(dc.DirFiscal1->AsString()))
        lines << dc.DirFiscal1->AsString();
    if (given(dc.DirFiscal2->AsString()))
        lines << dc.DirFiscal2->AsString();
    QString town = dc.CPostal->AsString().trimmed() + u' ' + dc.Poblacion->AsString();
    if (given(dc.Estado->AsString()))
        town += QStringLiteral(" (") + dc.Estado->AsString() + u')';
    lines << town;
    if (given(dc.Pais->AsString()))
        lines << dc.Pais->AsString();
    return lines.join(crLf);
}

struct TPartyCompanion {
    const char *table;
    const char *caption;
    const char *keys; // primary key, without Empresa
};

// A base of the companions: its table, and the owner's column it fills into
// the derived side's member.
class TdcPartyCompanion : public TfwDataComponent {
    Q_OBJECT
protected:
    TdcPartyCompanion(QObject *owner, TPartyCompanion companion);
    void GetParams(TfwDCParams &params) override;

private:
    TPartyCompanion m_companion;
};

class TdcPartyCategorias : public TdcPartyCompanion {
    Q_OBJECT
public:
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    TdcPartyCategorias(QObject *owner, TPartyCompanion companion, int descriptionWidth);
    void DefineFields() override;

private:
    int m_descriptionWidth;
};

class TdcPartyNotas : public TdcPartyCompanion {
    Q_OBJECT
public:
    TfwMemoField *Notas = nullptr;

protected:
    TdcPartyNotas(QObject *owner, TPartyCompanion companion, const char *ownerColumn, TfwIntegerField **ownerField);
    void DefineFields() override;

private:
    const char *m_ownerColumn;
    TfwIntegerField **m_ownerField;
};

class TdcPartyVinculos : public TdcPartyCompanion {
    Q_OBJECT
public:
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwStringField *Vinculo = nullptr;

protected:
    TdcPartyVinculos(QObject *owner, TPartyCompanion companion, const char *ownerColumn, TfwIntegerField **ownerField);
    void DefineFields() override;

private:
    const char *m_ownerColumn;
    TfwIntegerField **m_ownerField;
};

// Contador is given by the database: the owner's next number.
class TdcPartyContactos : public TdcPartyCompanion {
    Q_OBJECT
public:
    TfwIntegerField *Contador = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Departamento = nullptr;
    TfwStringField *Direccion1 = nullptr;
    TfwStringField *Direccion2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *Telefono1 = nullptr;
    TfwStringField *Telefono2 = nullptr;
    TfwStringField *Fax = nullptr;
    TfwStringField *EMail = nullptr;
    TfwStringField *Comentario = nullptr;

protected:
    TdcPartyContactos(QObject *owner, TPartyCompanion companion, const char *ownerColumn, TfwIntegerField **ownerField);
    void DefineFields() override;

private:
    const char *m_ownerColumn;
    TfwIntegerField **m_ownerField;
};

} // namespace talvo
