/*
 * Declares a common section window and its concrete variants, which differ by the kind, group and
 * caption their constructors pass up. The base class holds all the shared behaviour: it obtains
 * the sheet, builds the section over it and forwards the editor's commands. Section objects exist
 * only after mfOnCreate, so commands must wait until the window has been created.
 */
#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "products/SheetSections.h"

// The section windows of a technical-sheet revision that the editor's
// layout embeds by class name: five text groups, eight characteristic
// groups, three standard groups and the nutrients. Each is a grid over one
// TSheetSection; the editor's sheet is their shared master.
namespace talvo {

class TdcProductosFichaTecnica;

class TkvPR051Section : public TfwModuleFormGrid {
    Q_OBJECT
public:
    // Has no default arguments, unlike the subclasses: kind and group must be chosen by each
    // concrete window.
    TkvPR051Section(
        QWidget *owner, bool embedded, QObject *master, TSheetSectionKind kind, int group, const QString &caption);
    ~TkvPR051Section() override;

    // Null before mfOnCreate has run.
    TSheetSection *Section() const { return m_section; }
    // The editor's line commands: only the section whose grid has the
    // focus acts (`force` for a caller that knows which one it means).
    void InsertLine(bool force = false);
    void MoveRowUp(bool force = false);
    void MoveRowDown(bool force = false);
    // Unlike the line commands, this depends on the section's kind and not on the focus.
    void RefreshNutrition();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    bool focused() const;

    // Set once by the constructor; mfOnCreate derives both the section and the default columns
    // from it.
    TSheetSectionKind m_kind;
    // Counts within the kind, so it means little alone: 1 is TkvPR051IN among the texts but
    // TkvPR051CF among the characteristics.
    int m_group;
    // May be empty, in which case this class sets no caption.
    QString m_caption;
    // Either the master's sheet or one created by this window; SharedMaster() tells which, and
    // only the latter is positioned by LoadData.
    TdcProductosFichaTecnica *m_sheet = nullptr;
    // Built over m_sheet, so it must not outlive that sheet.
    TSheetSection *m_section = nullptr;
};

// Like the subclasses after it, takes only owner, embedded and master, and fixes the remaining
// base arguments itself.
class TkvPR051DE : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051DE(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051IN : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051IN(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051PP : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051PP(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051CL : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051CL(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051GS : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051GS(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051CO : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051CO(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051CF : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051CF(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051CM : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051CM(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051UC : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051UC(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051EN : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051EN(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051EM : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051EM(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051PA : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051PA(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// The only section that extends mfOnCreate, because its columns and labels differ from those of
// its kind.
class TkvPR051AL : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051AL(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

class TkvPR051IE : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051IE(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// Belongs directly to talvo; inside talvo::kvPR051IT the same bare name means the commercial print
// window.
class TkvPR051IC : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051IC(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051ON : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051ON(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvPR051AN : public TkvPR051Section {
    Q_OBJECT
public:
    explicit TkvPR051AN(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// Registers every section window by class name.
void RegisterSheetSectionWindows();

} // namespace talvo
