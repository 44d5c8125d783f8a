#pragma once

#include <QObject>
#include <QString>

// The exchange files of the bank entities and their statement concepts,
// shared between installations:
// - the entities file: "[LDG ENTIDADES]" TAB "1.0", then each entity as
//   "[ENTIDAD]" TAB code TAB name followed by its concepts as "[CONCN43]"
//   TAB code TAB description (the first line read upper-cased);
// - the concepts file of one entity: "code;description" lines.
// No transaction is used: rows posted before an error stay.
namespace talvo {

class TdcBancosEntidades;
class TdcBancosEntidadesConceptosN43;
class TfwConnection;

class TkvLDGEntidadesIE final : public QObject {
    Q_OBJECT
public:
    TkvLDGEntidadesIE(QObject *owner, TfwConnection *connection);

    // Asks before an existing file is rewritten; declining writes nothing.
    void Export(const QString &fileName);
    // An entity already stored is replaced, its old concepts with it.
    void Import(const QString &fileName);

private:
    TdcBancosEntidades *m_entities = nullptr;
    TdcBancosEntidadesConceptosN43 *m_concepts = nullptr;
};

class TkvLDGEntidadesConceptosN43Importar final : public QObject {
    Q_OBJECT
public:
    TkvLDGEntidadesConceptosN43Importar(QObject *owner, TfwConnection *connection);

    void Export(const QString &entidad, const QString &fileName);
    // A code already stored takes the file's description; lines without a
    // code are skipped.
    void Import(const QString &entidad, const QString &fileName);

private:
    TdcBancosEntidadesConceptosN43 *m_concepts = nullptr;
};

} // namespace talvo
