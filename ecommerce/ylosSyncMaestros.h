#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "ecommerce/ylosSyncBase.h"
#include "masterdata/dmAuxiliares.h"

// The shop's manufacturers, payment methods and countries taken over into
// the program's tables. These jobs only bring rows in (the import window
// runs ReceiveAll); they never ask and have no change lists or language
// rows of their own.
namespace talvo::ecommerce {

class TYlosFabricantes;
class TYlosFormasPago;
class TYlosPaises;

class TylosSyncMaestro : public TylosSyncBase {
    Q_OBJECT
public:
    ~TylosSyncMaestro() override;

    void CreateLocal(const QVariant &key) override;
    void UpdateLocal() override;
    void CreateRemote(const QVariant &key) override;
    void UpdateRemote() override;
    void WriteLngRow(const QString &) override { }
    void DeleteLngRow(const QString &) override { }
    void FillRemote(bool isNew) override;
    void FillLocal() override;
    void ReceiveAll() override;
    void ReceiveChanges(int, const QDateTime &) override { }
    void ReceiveOne(const QVariant &key) override;
    void SendAll() override { }
    void SendChanges(int, const QDateTime &) override { }
    void SendOne(const QVariant &key) override;
    void DeleteRemote(const QVariant &key, bool ask) override;

    TfwDataComponent &Local() const { return *m_local; }

protected:
    struct Entity {
        QString singular; // "Fabricante"
        QString plural; // "Fabricantes"
        QString keyColumn; // the shop's key
        QString nameColumn; // the shop's name
        QString localName; // the program's name field
        bool numericKey = false; // the shop's key is a number (countries)
    };
    // `createLocal` makes the program's component on the job's connection.
    TylosSyncMaestro(QObject *owner, const TylosSyncSetup &setup, Entity entity, TAuxComponentFactory createLocal);

    // The job's shop record (owned by the job) and its statements; the
    // job's constructor gives them.
    struct Shop {
        TYlosRecord *remote = nullptr;
        std::function<void()> openList;
        // Reads one shop row for ReceiveOne; raises when there is none.
        std::function<void(const QVariant &)> readOne;
        std::function<void()> openForUpdate;
        std::function<bool(const QVariant &)> locate;
    };
    void SetShop(Shop shop);

    TylosEntityWords Words() const override;
    std::unique_ptr<TylosList> OpenRemoteList() override;
    void LoadRemote(const QVariant &key) override;
    void RemoteToUpdateMode() override;
    bool LocateRemote(const QVariant &key) override;
    bool SelectLocal(const QVariant &key) override;
    void SelectLocalOrRaise(const QVariant &key) override;
    QString RemoteDescription() const override;
    void DeleteRemoteRow() override;

    // The key as the shop holds it: a number for countries.
    QVariant ShopKey(const QVariant &key) const;

private:
    QString localCode() const;
    TYlosRecord &shopRecord() const { return *m_shop.remote; }

    Entity m_entity;
    Shop m_shop;
    TfwDataComponent *m_local = nullptr;
    bool m_receiving = false;
};

class TylosSyncFabricantes final : public TylosSyncMaestro {
    Q_OBJECT
public:
    TylosSyncFabricantes(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncFabricantes() override;

private:
    std::unique_ptr<TYlosFabricantes> m_remote;
};

class TylosSyncFormasPago final : public TylosSyncMaestro {
    Q_OBJECT
public:
    TylosSyncFormasPago(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncFormasPago() override;

private:
    std::unique_ptr<TYlosFormasPago> m_remote;
};

// Countries are company-wide in the program: every company shares them.
class TylosSyncPaises final : public TylosSyncMaestro {
    Q_OBJECT
public:
    TylosSyncPaises(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncPaises() override;

private:
    std::unique_ptr<TYlosPaises> m_remote;
};

} // namespace talvo::ecommerce
