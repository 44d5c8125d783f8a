#pragma once

#include <QObject>
#include <QString>

// The model-entry exchange file: a first line "[LDG ASIENTOS MODELO]" TAB
// "1.0", then per model a "[CAB]" record followed by a "[LIN]" record per
// line. Models are shared by every company; an imported number replaces
// the model of that number. The import reads and checks the whole file
// first, then writes it in one transaction of the connection.
namespace talvo {

class TdcLDGModelosAsientoCab;
class TdcLDGModelosAsientoLin;
class TfwConnection;
struct TfwContext;

class TkvLDGModelosAsientoIE final : public QObject {
    Q_OBJECT
public:
    // The models belong to no company; `context` says whom the components'
    // customer scripts run for.
    TkvLDGModelosAsientoIE(QObject *owner, TfwConnection *connection, const TfwContext &context);

    void Export(const QString &fileName);
    // A file of another kind, a model or a line of a model that comes twice,
    // a number that is not an integer or a line before any model is refused
    // before anything changes (naming the line); a record the components
    // refuse rolls the whole import back.
    void Import(const QString &fileName);
    // LDG/LDGModelosAsiento.txt of the program's data folder.
    void ImportDefault();
    static QString GetDefaultFileName();

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGModelosAsientoCab *m_models = nullptr;
    TdcLDGModelosAsientoLin *m_lines = nullptr;
};

// The base-table step that loads the shipped model entries into a new
// database.
void RegisterEntryModelsLoader();

} // namespace talvo
