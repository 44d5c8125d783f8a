#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Long business processes: one transaction on a connection of their own,
// problems collected as incidences instead of stopping at the first one.
namespace talvo {

class TfwConnection;

// Kinds of an incidence; any other value is a plain line.
enum : quint8 { ikError = 1, ikWarning = 2 };

class TfwIncidenceItem final {
public:
    TfwIncidenceItem(const QString &text, quint8 kind)
        : Text(text)
        , Kind(kind)
    {
    }
    QString Text;
    quint8 Kind;
};

class TfwIncidenceCollection final {
public:
    TfwIncidenceCollection() = default;
    TfwIncidenceCollection(const TfwIncidenceCollection &) = delete;
    TfwIncidenceCollection &operator=(const TfwIncidenceCollection &) = delete;

    // Kind 1 counts as an error, kind 2 as a warning.
    TfwIncidenceItem *Add(const QString &text, quint8 kind);
    void Clear();
    int Count() const { return int(m_items.size()); }
    TfwIncidenceItem *Items(int index) const { return m_items.at(size_t(index)).get(); }
    int WarningCount() const { return m_warnings; }
    int ErrorCount() const { return m_errors; }
    // The incidences window with this collection (untitled), modal.
    void Show() const;

private:
    std::vector<std::unique_ptr<TfwIncidenceItem>> m_items;
    int m_warnings = 0;
    int m_errors = 0;
};

// The base of long processes. A subclass overrides ProcessItem (and the
// hooks around it) and records problems on Incidences; Execute commits only
// when no error was recorded.
class TfwProcessUnit : public QObject {
    Q_OBJECT
public:
    explicit TfwProcessUnit(QObject *owner = nullptr);
    ~TfwProcessUnit() override;

    TfwIncidenceCollection *Incidences() const { return m_incidences.get(); }

    // Loop mode: supplies the next item; sets done when there are no more.
    std::function<void(TfwProcessUnit *sender, bool &done)> OnNextItem;
    std::function<void(TfwProcessUnit *sender)> OnItemProcessed;
    // Not owned; usually a connection made for the process.
    QPointer<TfwConnection> ProcessConnection;
    QString IncidencesTitle;
    bool ShowIncidencesAtEnd = true;
    // The items' parameterised writes go without a savepoint each: for runs
    // of many documents, which a failed write undoes whole anyway, so that
    // rows changed by every item do not pile up subtransactions' versions.
    bool UnguardedWrites = false;
    // The process runs on a connection it borrows (a document's own, whose
    // data sets stay open): Execute leaves it open when it ends.
    bool LeaveConnectionOpen = false;

    // Runs the process (one item when single, else while OnNextItem gives
    // items); true when its work was committed.
    bool Execute(bool single);
    void DoItemProcessed();

protected:
    virtual void BeforeProcess() { }
    // Last step inside the transaction, when the items left no error: an
    // error it records or raises still rolls the whole run back.
    virtual void BeforeCommit() { }
    virtual void AfterProcess() { }
    virtual void ProcessItem() { }

private:
    void recordException(std::exception_ptr error);

    std::unique_ptr<TfwIncidenceCollection> m_incidences;
};

} // namespace talvo
