#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>

#include "documents/DocumentCard.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/ui/fwMFData.h"

class QAction;
class QMenu;

// The window base of the document cards of sales and purchases (quotes,
// orders, delivery notes): it hosts a document controller as the card the
// controller asks (documents::IdcDocumentCard), registers the document's
// header and lines, shows the lines in a grid under the designed header,
// opens the card's own finder from the number's button, goes to a typed
// number, navigates, and keeps the menus' commands by caption for their
// enabling. The card of each kind makes its controller, says what it shows
// and what the controller does (TDocumentCardSetup), and builds its menus.
namespace talvo {
class TfwDataComponent;
class TfwDBGrid;
class TfwDocument;
} // namespace talvo

namespace talvo::documents {

// What the card has its controller do: open the document of a key, read the
// open one again, select the lines after the header moved (none: they follow
// it) and say the delete confirmation of a data set's row.
struct TDocumentCardCalls {
    std::function<void(const QVariant &key)> Open;
    std::function<void()> Refresh;
    std::function<void()> ReopenLines;
    std::function<void(dataset::DataSet *ds, QString &text)> DeleteConfirmation;
};

// What the card shows of its controller.
struct TDocumentCardSetup {
    // The controller's document: its header is the card's main data set,
    // its first line set the grid's.
    TfwDocument *Document = nullptr;
    // The source the controller's line rules follow; none: the card makes one.
    dataset::DataSource *LinesSource = nullptr;
    // The controller's data sets the designer offers besides the header and
    // lines (its totals, the product, its stock).
    QList<dataset::DataSet *> DesignDataSets;
    // The embedded windows' master (none: the header).
    QObject *DockMaster = nullptr;
    QString Caption;
    QString CaptionFields; // ";"-separated header fields shown after the caption
    QString KeyFields; // ";"-separated header fields of the remembered key
    // The kind's design until a user designs one, and its lines' columns.
    TfwCardLayoutDescription Layout = {};
    // The window class of the card's finder.
    QString Finder;
    TDocumentCardCalls Calls = {};
};

// The calls of a controller that names them as the quote, order and sales
// delivery-note controllers do.
template<class Controller> TDocumentCardCalls DocumentCardCallsOf(Controller *controller)
{
    return {.Open = [controller](const QVariant &key) { controller->OpenDocument(key); },
        .Refresh = [controller] { controller->Refresh(); },
        .ReopenLines = [controller] { controller->ReopenLines(); },
        .DeleteConfirmation
        = [controller](dataset::DataSet *ds, QString &text) { controller->GetDeleteConfirmation(ds, text); }};
}

class TDocumentCardWindow : public TfwMFData, public IdcDocumentCard {
    Q_OBJECT
public:
    // `kind`: the document kind of a card class shared by kinds (the quotes
    // and orders, keyed by kind and number); 0 for a card keyed by number alone.
    TDocumentCardWindow(int kind, QWidget *owner, bool embedded, QObject *master);
    ~TDocumentCardWindow() override;

    void AfterConstruction() override;

    int Kind() const { return m_kind; }
    TfwDBGrid *LinesGrid() const { return m_grid; }
    // The command of a caption ("Retroceder...", "Insertar" ...).
    QAction *Command(const QString &caption) const { return m_commands.value(caption); }

    // The card's finder in look-up mode, after the pending edits are saved;
    // the chosen number opens.
    void Find() override;
    // The number typed by the user opens.
    void GoToKey() override;
    QString BuildDefaultLayout() const override;
    // The next or previous header; its lines follow.
    void NavigateRecord(int direction) override;

    // The card interface's common part.
    void ShowMessageBar(const QString &text) override;
    void ShowInformation(const QString &text) override;
    void SavePendingEdits() override;
    void RefreshData() override;
    bool HasFocus(const dataset::Field *field) const override;
    void FocusField(dataset::Field *field) override;
    void ShowStatus(const QString &text) override;
    QString HeaderDeleteText(int lines) override;
    QString ReadUserString(const QString &name, const QString &defaultValue) override;
    void WriteUserString(const QString &name, const QString &value) override;

protected:
    // The commands enabled by the document's state: on every data change.
    virtual void UpdateCommands() { }
    // Once the card is both shown and loaded with its first document (in
    // either order): a question about the document just opened.
    virtual void FirstShownAndLoaded() { }

    // From mfOnCreate, once the controller is made: registers its data sets
    // and the header's, sets the caption and remembered key, enables find and
    // go-to, turns the number's button into find and makes the lines grid.
    void SetUpCard(const TDocumentCardSetup &setup);
    // The header's number.
    QString Numero() const;
    // Opens the document of a number found or typed, of the card's kind.
    void OpenNumber(const QVariant &number);
    // Runs the finder prepared by `prepare` (its preset filters) and opens
    // the chosen number.
    void FindWith(const std::function<void(TfwModuleForm *)> &prepare);
    // A menu command kept by its caption.
    QAction *AddCommand(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void EnableCommand(const QString &caption, bool on);
    void EnableCommands(const QMap<QString, bool> &enabled);

    // The document of the link's key, else the one the card remembered,
    // else an empty one ready for a new document.
    void LoadData() override;
    void ReloadCardData() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void DataChanged() override;
    void FirstActivate() override;
    bool BringsOwnLayout() const override;
    QString OwnLayoutText() const override;

private:
    void open(const QVariant &key);
    void firstShownAndLoaded();

    int m_kind;
    TDocumentCardSetup m_setup;
    TfwDataComponent *m_header = nullptr;
    TfwDataComponent *m_lines = nullptr;
    TfwDBGrid *m_grid = nullptr;
    QMap<QString, QAction *> m_commands;
    bool m_activated = false;
    bool m_loaded = false;
    bool m_firstDone = false;
};

} // namespace talvo::documents
