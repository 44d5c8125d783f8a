#pragma once

#include <QObject>
#include <QString>

// The model-entry exchange file: a first line "[LDG ASIENTOS MODELO]" TAB
// "1.0", then per model a "[CAB]" record followed by a "[LIN]" record per
// line. Models are shared by every company; an imported number replaces
// the model of that number. No transaction of its own.
namespace talvo {

class TdcLDGModelosAsientoCab;
class TdcLDGModelosAsientoLin;
class TfwConnection;

class TkvLDGModelosAsientoIE final : public QObject {
    Q_OBJECT
public:
    TkvLDGModelosAsientoIE(QObject *owner, TfwConnection *connection);

    void Export(const QString &fileName);
    // A file of another kind is refused before anything changes; a record
    // the components refuse stops the import, keeping what was written.
    void Import(const QString &fileName);
    // LDG/LDGModelosAsiento.txt of the program's data folder.
    void ImportDefault();
    static QString GetDefaultFileName();

private:
    TdcLDGModelosAsientoCab *m_models = nullptr;
    TdcLDGModelosAsientoLin *m_lines = nullptr;
};

// The base-table step that loads the shipped model entries into a new
// database.
void RegisterEntryModelsLoader();

} // namespace talvo
