#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwDataComponent.h"

// The bank entities and the texts of their statement concepts, shared by
// every company (no Empresa column, no change audit, no custom fields or
// event scripts). The common concepts are those of the entity "0000", a
// bank's own concepts those of its entity code.
namespace talvo {

class TfwConnection;
class TfwQuery;

// The count text of an entity's concepts: "12 Conceptos", "0 Conceptos";
// empty for an empty code. Works on the given connection, or on a read-mode
// one of its own.
class TBuscarEntidadesConceptosN43 final : public QObject {
    Q_OBJECT
public:
    explicit TBuscarEntidadesConceptosN43(QObject *owner, TfwConnection *connection = nullptr);
    QString CountText(const QString &entidad);

private:
    TfwQuery *m_query = nullptr;
};

// "Tabla Entidades Bancarias", key Entidad. With CountConcepts on, the
// calculated CALLineas holds the count text of the row's concepts.
class TdcBancosEntidades : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcBancosEntidades(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Entidad = nullptr;
    TfwStringField *Nombre = nullptr;
    dataset::Field *CALLineas = nullptr;

    bool CountConcepts = false;

    // First (0), prior (1), next (2) or last (3) entity by code.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;

private:
    TBuscarEntidadesConceptosN43 *m_counter = nullptr;
};

// "Tabla Conceptos N43 - Entidades Bancarias", key Entidad;Codigo.
class TdcBancosEntidadesConceptosN43 : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcBancosEntidadesConceptosN43(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Entidad = nullptr;
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

    // The description of a concept; empty when the entity has no such code.
    QString DescriptionOf(const QString &entidad, const QString &codigo);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo
