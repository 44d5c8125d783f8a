#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace talvo {

class TfwConnection;
class TfwDBGrid;
class TfwGridPanel;
class TfwQuery;

namespace dataset {
class DataSource;
}
namespace sql {
class SqlSession;
}

// "Modelos Disponibles": every stored grid layout of a module (all users and
// companies), to copy one into a grid panel.
class TfrmSelectGridModel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectGridModel(QWidget *parent = nullptr);
    ~TfrmSelectGridModel() override;

    // The list of stored layouts of the module; the chosen one is read into
    // the panel's layout store. False when cancelled.
    bool Execute(TfwConnection *connection, const QString &moduleId, TfwGridPanel *panel);
    bool Execute(sql::SqlSession *session, const QString &moduleId, TfwGridPanel *panel);

    // The steps, reachable without showing the dialog.
    void OpenModels(const QString &moduleId);
    // Reads the current row's layout into the panel.
    void TakeModel(TfwGridPanel *panel);
    static QString ModelQueryText(const QString &moduleId);

    TfwQuery *Query() const { return m_query; }
    TfwDBGrid *DBGrid() const { return m_grid; }
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    bool run(const QString &moduleId, TfwGridPanel *panel);

    TfwQuery *m_query = nullptr;
    dataset::DataSource *m_source = nullptr;
    TfwDBGrid *m_grid = nullptr;
};

} // namespace talvo
