#pragma once

#include <QDateTime>
#include <QString>

// What the SII send engines share around one library call: the exchange
// file's life, the timestamp of each answer run and the scrubbing of the
// certificate password from any text that leaves the run.
namespace talvo {

namespace dataset {
class ClientDataSet;
class DataSet;
}

// A fresh exchange file (0600, the per-user temporary folder) removed when
// the object goes, whatever way the run leaves.
class TSIIExchangeFile final {
public:
    TSIIExchangeFile();
    ~TSIIExchangeFile();
    TSIIExchangeFile(const TSIIExchangeFile &) = delete;
    TSIIExchangeFile &operator=(const TSIIExchangeFile &) = delete;

    const QString &FileName() const { return m_fileName; }
    // Writes the data set's packet over the file, keeping its mode.
    void Save(dataset::ClientDataSet &set) const;
    void Load(dataset::ClientDataSet &set) const;

private:
    QString m_fileName;
};

// The next answer run's timestamp: now, or one second after `previous` when
// now rounded to whole seconds is not later than it rounded (null: none).
QDateTime NextSIIRunTimestamp(const QDateTime &previous, const QDateTime &now);

// `text` with every occurrence of a non-empty `secret` masked.
QString WithoutSecret(const QString &text, const QString &secret);

// Disables the controls of a data set while alive and
// enables them again on every way out.
class TSIIControlsGuard final {
public:
    explicit TSIIControlsGuard(dataset::DataSet *set);
    ~TSIIControlsGuard();
    TSIIControlsGuard(const TSIIControlsGuard &) = delete;
    TSIIControlsGuard &operator=(const TSIIControlsGuard &) = delete;

private:
    dataset::DataSet *m_set;
};

} // namespace talvo
