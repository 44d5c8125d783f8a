#pragma once

#include <QString>

#include <optional>

#include "reports/ui/fwModulOptions.h"

// The dialog of a master card's "Copiar Modelo": one integer node with the
// code of the model record, remembered per user for the next copy.
namespace talvo {

class TfwModuleForm;

class TfwModelRecordDialog : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    struct TSetup {
        QString caption; // "Copiar Cliente Modelo"
        QString nodeCaption; // "Cliente Modelo"
        QString nodeName; // the node and the user's stored integer
        QString findModule; // the node's lookup window
    };

    TfwModelRecordDialog(QWidget *owner, bool embedded, QObject *master, TSetup setup);

    int GetModelCode() const;
    void SetModelCode(int code);
    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;

private:
    TSetup m_setup;
};

// Runs the model dialog `className` modally with `master` and frees it; the
// model code when it closed with OK.
std::optional<int> AskModelRecord(const QString &className, QObject *master);

} // namespace talvo
