#pragma once

#include "ecommerce/ylosSyncBase.h"

// The base of the jobs that only move data one way (stock publication and
// import, the installation's tariff export): every engine operation does
// nothing until the job overrides the one it offers.
namespace talvo::ecommerce {

class TylosSyncOneWay : public TylosSyncBase {
    Q_OBJECT
public:
    using TylosSyncBase::TylosSyncBase;

    void CreateLocal(const QVariant &) override { }
    void UpdateLocal() override { }
    void CreateRemote(const QVariant &) override { }
    void UpdateRemote() override { }
    void UpdateLngRows() override { }
    void WriteLngRow(const QString &) override { }
    void DeleteLngRows() override { }
    void DeleteLngRow(const QString &) override { }
    void FillRemote(bool) override { }
    void FillLocal() override { }
    void ReceiveAll() override { }
    void ReceiveChanges(int, const QDateTime &) override { }
    void ReceiveOne(const QVariant &) override { }
    void SendAll() override { }
    void SendChanges(int, const QDateTime &) override { }
    void SendOne(const QVariant &) override { }
    void DeleteRemote(const QVariant &, bool) override { }
};

} // namespace talvo::ecommerce
