#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The packaging windows of a delivery note: "Embalajes" (its packages),
// "Lineas Albarán" to assign packs into a new package, "Contenido
// Embalajes" (one package's contents) and the pick list of lines still to
// pack. The rules are the sales library's (DeliveryNotePackaging).
namespace talvo {
class TfwMemoryDataSet;
class TdcContadores;
} // namespace talvo

namespace talvo::sales {

class TDeliveryNotePackages;
class TdcAlbaranesVentasEmbalajes;
class TdcAlbaranesVentasEmbalajesContenido;
class TdcAlbaranesVentasLinExt;
struct TPackAssignment;

// "Embalajes": master the card's header component (shared), else the note
// number of the key is read on a header of its own.
class TkvVE303 final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvVE303(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE303() override;

    TDeliveryNotePackages *Rules() const { return m_rules; }
    void LoadData() override;
    // Enter or double click: the contents of the package.
    void SelectRow() override;
    void AssignLines();
    // "Packing List..." and "Etiquetas...": the distribution check, then the
    // print window with the note's filter.
    void PrintPackingList();
    void PrintLabels();

protected:
    void mfOnCreate() override;
    void NavigateRecord(int direction) override;

private:
    void print(const QString &className, const QString &table);

    TDeliveryNotePackages *m_rules = nullptr;
};

// "Lineas Albarán": key the note number, master the packages component.
class TkvVE303CE final : public TfwModuleFormGridMultiSelect {
    Q_OBJECT
public:
    explicit TkvVE303CE(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE303CE() override;

    TfwMemoryDataSet *Rows() const { return m_rows; }
    void LoadData() override;
    void SelectionChanged() override;
    // Enter or double click: the packs of the row typed in a box.
    void SelectRow() override;
    // Sets the assigned packs of the current row; false (with the warning)
    // above its pending packs.
    bool Assign(double packs);
    void Confirm();

protected:
    void mfOnCreate() override;

private:
    void loadRows();
    void updateTotals();
    QString numero() const;

    TdcAlbaranesVentasEmbalajes *m_packages = nullptr;
    TdcAlbaranesVentasEmbalajesContenido *m_contents = nullptr;
    TdcAlbaranesVentasLinExt *m_pending = nullptr;
    TdcContadores *m_counters = nullptr;
    TfwMemoryDataSet *m_rows = nullptr;
};

// "Contenido Embalajes": key [note, position]; master the packages
// component of "Embalajes" (shared), else the package is read by the key.
class TkvVE303C final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvVE303C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE303C() override;

    TdcAlbaranesVentasEmbalajes *Packages() const { return m_packages; }
    TdcAlbaranesVentasEmbalajesContenido *Contents() const { return m_contents; }
    void LoadData() override;
    // "Agregar Líneas...": the pick list, then one content row per chosen
    // line with its pending packs.
    void AddLines();
    void AddChosen(const QList<TPackAssignment> &chosen);

protected:
    void mfOnCreate() override;
    void NavigateRecord(int direction) override;

private:
    void selectContents();
    void updateTotals();

    TdcAlbaranesVentasEmbalajes *m_packages = nullptr;
    TdcAlbaranesVentasEmbalajesContenido *m_contents = nullptr;
    TdcAlbaranesVentasEmbalajesContenido *m_totalsContents = nullptr;
    bool m_shared = false;
    bool m_totalsSuspended = false;
};

// The lines of a note with packs still to pack (key the note number), to
// pick several; OK closes with the choice.
class TkvVE303L final : public TfwModuleFormGridMultiSelect {
    Q_OBJECT
public:
    explicit TkvVE303L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE303L() override;

    TdcAlbaranesVentasLinExt *Lines() const { return m_lines; }
    void LoadData() override;
    void SelectRow() override;
    void SelectionChanged() override;
    // The chosen lines with their pending packs, in list order.
    QList<TPackAssignment> Chosen() const;

protected:
    void mfOnCreate() override;

private:
    TdcAlbaranesVentasLinExt *m_lines = nullptr;
};

} // namespace talvo::sales
