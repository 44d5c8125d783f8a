#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "ecommerce/YlosCategoryRules.h"
#include "ecommerce/ylosSyncBase.h"

namespace talvo {
class TdcProductosCategorias;
class TdcProductosCategoriasSync;
} // namespace talvo

// The product categories as the shop's families and subfamilies: a category
// without the company's separator is a family, one with exactly one
// separator a subfamily (family code, separator, subfamily code); longer
// codes stay in the program. Keys travel as the program's code; the shop
// writes each family and subfamily's language '1' row after every create or
// update.
namespace talvo::ecommerce {

class TylosSyncCategorias : public TylosSyncBase {
    Q_OBJECT
public:
    ~TylosSyncCategorias() override;

    void CreateLocal(const QVariant &key) override;
    void UpdateLocal() override;
    void CreateRemote(const QVariant &key) override;
    void UpdateRemote() override;
    void WriteLngRow(const QString &language) override;
    void DeleteLngRow(const QString &language) override;
    void FillRemote(bool isNew) override;
    void FillLocal() override;
    void ReceiveAll() override;
    void ReceiveChanges(int mode, const QDateTime &since) override;
    void ReceiveOne(const QVariant &key) override;
    void SendAll() override;
    void SendChanges(int mode, const QDateTime &since) override;
    void SendOne(const QVariant &key) override;
    void DeleteRemote(const QVariant &key, bool ask) override;

    TdcProductosCategorias &Categorias() const { return *m_categorias; }
    QChar Separator() const { return m_separator; }

protected:
    // What tells the two levels apart.
    struct Level {
        bool subfamilies = false;
        TylosEntityWords receiving; // the receive lines name the shop's side in the plural
        TylosEntityWords words;
        QString newLocalLine, newRemoteLine; // followed by the code
        QString localQuestion,
            remoteQuestion; // followed by code, " - ", description
        QString questionEnd; // after the description
        QString modifiedRemoteLine;
        bool lngErrorIsError = true;
    };
    TylosSyncCategorias(QObject *owner, const TylosSyncSetup &setup, Level level);

    // The shop's records of the level (owned by the job) and their
    // statements; the job's constructor gives them.
    struct Shop {
        TYlosRecord *remote = nullptr;
        TYlosRecord *changes = nullptr;
        TYlosRecord *lng = nullptr;
        std::function<void()> openList;
        std::function<void(const TShopCategoryKey &)> openOne;
        std::function<void()> openForUpdate;
        std::function<bool(const TShopCategoryKey &)> locate;
        std::function<void(const TShopCategoryKey &)> locateOrRaise;
        std::function<void(const QDateTime &)> openChanges;
        std::function<void()> lngOpenForUpdate;
        std::function<bool(const TShopCategoryKey &, const QString &)> lngLocate;
    };
    void SetShop(Shop shop);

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
    QString NewLocalLine(const QVariant &key) const override;
    QString NewRemoteLine(const QVariant &key) const override;

private:
    bool ofLevel(const QString &codigo) const;
    TShopCategoryKey shopKey(const QVariant &key) const;
    // The shop's key as the engine writes it (a subfamily as "FAM:SUB").
    QVariant shopKeyValue(const TShopCategoryKey &key) const;
    // The program's code of the shop record's current row.
    QString remoteCode() const;
    void setRemoteKey(TYlosRecord &record, const TShopCategoryKey &key) const;

    TYlosRecord &shopRecord() const { return *m_shop.remote; }

    Level m_level;
    Shop m_shop;
    TdcProductosCategorias *m_categorias = nullptr;
    TdcProductosCategoriasSync *m_changes = nullptr;
    QChar m_separator;
    bool m_receiving = false;
};

class TylosSyncFamilias final : public TylosSyncCategorias {
    Q_OBJECT
public:
    TylosSyncFamilias(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncFamilias() override;

private:
    struct Records;
    std::unique_ptr<Records> m_records;
};

class TylosSyncSubFamilias final : public TylosSyncCategorias {
    Q_OBJECT
public:
    TylosSyncSubFamilias(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncSubFamilias() override;

private:
    struct Records;
    std::unique_ptr<Records> m_records;
};

} // namespace talvo::ecommerce
