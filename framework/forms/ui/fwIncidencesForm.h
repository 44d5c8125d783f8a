#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModuleStoreForm.h"

class QLabel;
class QTextEdit;

namespace talvo {

class TfwIncidenceCollection;

// The window that lists a process's incidences (or a text of lines) as
// numbered paragraphs, with an error or warning icon.
class TfwIncidencesForm : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwIncidencesForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QTextEdit *Memo() const { return m_memo; }
    QLabel *Image() const { return m_image; }
    // Whether the image is the error icon (else the warning icon).
    bool ShowsErrorIcon() const { return m_errorIcon; }
    QString Title() const { return m_title; }

    void SetTitle(const QString &title);
    void ShowCollection(const TfwIncidenceCollection *collection);
    void ShowText(const QString &text);
    // Prints the memo under the window's caption.
    void Print();

protected:
    void mfOnCreate() override;
    void BeforeShowModule() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setIcon(bool error);

    const TfwIncidenceCollection *m_collection = nullptr;
    QString m_title;
    QString m_text;
    QTextEdit *m_memo;
    QLabel *m_image;
    bool m_errorIcon = false;
};

class TfwMemoryDataSet;

// A read-only list of incidences ("Incidencia", "Tipo") that some processes
// fill instead of a collection.
class TkvIncidencias : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvIncidencias(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwMemoryDataSet *Table() const { return m_table; }
    void AddIncidence(const QString &text, int kind);
    bool HasIncidences() const;
    // Walks from the first row; the row found stays current.
    bool HasIncidenceOfKind(int kind);

protected:
    void mfOnCreate() override;

private:
    TfwMemoryDataSet *m_table;
};

// The incidences window with a text of lines, modal; file generators show
// it before asking whether to go on.
void ShowIncidences(const QString &title, const QString &text);

// Registers the window and makes it the one processes show their incidences in.
void InstallIncidencesForm();

} // namespace talvo
