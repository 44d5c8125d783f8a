#pragma once

#include <QObject>
#include <QString>

// The exchange files of the bank entities and their statement concepts,
// shared between installations:
// - the entities file: "[LDG ENTIDADES]" TAB "1.0", then each entity as
//   "[ENTIDAD]" TAB code TAB name followed by its concepts as "[CONCN43]"
//   TAB code TAB description (the first line read upper-cased);
// - the concepts file of one entity: "code;description" lines.
// Each import reads and checks the whole file first, then writes it in one
// transaction of the connection: a refused or failing file changes nothing.
namespace talvo {

class TdcBancosEntidades;
class TdcBancosEntidadesConceptosN43;
class TfwConnection;
struct TfwContext;

class TkvLDGEntidadesIE final : public QObject {
    Q_OBJECT
public:
    TkvLDGEntidadesIE(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // Asks before an existing file is rewritten; declining writes nothing.
    void Export(const QString &fileName);
    // An entity already stored is replaced, its old concepts with it. A file
    // that repeats an entity, or a concept of one entity, a line without its
    // code or a concept before any entity is refused, naming the line.
    void Import(const QString &fileName);

private:
    TfwConnection *m_connection = nullptr;
    TdcBancosEntidades *m_entities = nullptr;
    TdcBancosEntidadesConceptosN43 *m_concepts = nullptr;
};

class TkvLDGEntidadesConceptosN43Importar final : public QObject {
    Q_OBJECT
public:
    TkvLDGEntidadesConceptosN43Importar(QObject *owner, TfwConnection *connection, const TfwContext &context);

    void Export(const QString &entidad, const QString &fileName);
    // A code already stored takes the file's description; lines without a
    // code are skipped.
    void Import(const QString &entidad, const QString &fileName);

private:
    TfwConnection *m_connection = nullptr;
    TdcBancosEntidadesConceptosN43 *m_concepts = nullptr;
};

} // namespace talvo
