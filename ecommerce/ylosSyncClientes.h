#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

#include "ecommerce/YlosCustomerRules.h"
#include "ecommerce/ylosSyncBase.h"

namespace talvo {
class TdcClientes;
class TdcClientesDirEnvio;
class TdcClientesSync;
} // namespace talvo

// The customers' job: the program's customers and their ship-to address "1"
// against the shop's CLIENTES, both ways. Negative codes (prospects) never
// take part. Customers have no language rows.
namespace talvo::ecommerce {

class TYlosClientes;
class TYlosClientesSync;

class TylosSyncClientes final : public TylosSyncBase {
    Q_OBJECT
public:
    TylosSyncClientes(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncClientes() override;

    void CreateLocal(const QVariant &key) override;
    void UpdateLocal() override;
    void CreateRemote(const QVariant &key) override;
    void UpdateRemote() override;
    void WriteLngRow(const QString &) override { }
    void DeleteLngRow(const QString &) override { }
    void FillRemote(bool isNew) override;
    void FillLocal() override;
    void ReceiveAll() override;
    void ReceiveChanges(int mode, const QDateTime &since) override;
    // Brings one shop customer into the program (the web orders' customer).
    void ReceiveOne(const QVariant &key) override;
    void SendAll() override;
    void SendChanges(int mode, const QDateTime &since) override;
    void SendOne(const QVariant &key) override;
    void DeleteRemote(const QVariant &key, bool ask) override;

    TdcClientes &Clientes() const { return *m_clientes; }

protected:
    TylosEntityWords Words() const override;
    std::unique_ptr<TylosList> OpenLocalChanges(const QDateTime &since) override;
    std::unique_ptr<TylosList> OpenRemoteChanges(const QDateTime &since) override;
    std::unique_ptr<TylosList> OpenRemoteList() override;
    std::unique_ptr<TylosList> SelectAllLocal() override;
    void LoadRemote(const QVariant &key) override;
    void RemoteToUpdateMode() override;
    bool LocateRemote(const QVariant &key) override;
    void LocateRemoteOrRaise(const QVariant &key) override;
    bool SelectLocal(const QVariant &key) override;
    void SelectLocalOrRaise(const QVariant &key) override;
    QString RemoteDescription() const override;
    void DeleteRemoteRow() override;
    bool AcceptRemoteKey(const QVariant &key) const override;
    QString NewLocalLine(const QVariant &key) const override;
    QString NewRemoteLine(const QVariant &key) const override;

private:
    TShopTariffs tariffs() const;
    // The ship-to row "1" of the customer just posted, when DirEnvio is "1".
    void writeShipTo();
    void cancelLocal();

    TdcClientes *m_clientes = nullptr;
    TdcClientesDirEnvio *m_dirEnvio = nullptr;
    TdcClientesSync *m_changes = nullptr;
    std::unique_ptr<TYlosClientes> m_remote;
    std::unique_ptr<TYlosClientesSync> m_remoteChanges;
    // The receive lines name the shop's side in the plural.
    bool m_receiving = false;
};

} // namespace talvo::ecommerce
