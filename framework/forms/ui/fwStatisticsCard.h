#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/forms/ui/fwMFData.h"

// The base of the read-only statistics cards of a master row (a product, a
// supplier): the row is the caller's component when it gives one of the
// card's class, else the card's own, selected by the key (a code, or a list
// whose first value is); every change of the row recomputes the figures,
// which read on a connection of the card's own. Records follow key order,
// with a beep at the ends; the caption shows "Codigo;Nombre".
namespace talvo {

class TfwStatisticsCard : public TfwMFData {
    Q_OBJECT
public:
    using TfwMFData::TfwMFData;

    // The standard layout of the row's code and name.
    QString BuildDefaultLayout() const override;

protected:
    // From mfOnCreate: the card's row, shared with the caller or its own one
    // named `name`.
    template<class T> T *UseMainComponent(const QString &name)
    {
        T *component = qobject_cast<T *>(Link()->Master.data());
        if (component)
            SetSharedMaster(true);
        else
            component = TfwDataComponent::Create<T>(this, name, OwnConnection(), SessionContext());
        setMainComponent(component);
        return component;
    }
    // Made and opened on first use.
    TfwConnection *OwnConnection();
    TfwDataComponent *MainComponent() const { return m_main; }
    // The row's figures; also run while the card is still being built.
    virtual void Recompute() { }

    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;

private:
    void setMainComponent(TfwDataComponent *component);

    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_main = nullptr;
};

} // namespace talvo
