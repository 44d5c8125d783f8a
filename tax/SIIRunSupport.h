#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

#include "platform/core/Currency.h"

// What the SII send engines share around one library call: the exchange
// file's life, the timestamp of each answer run and the scrubbing of the
// certificate password from any text that leaves the run.
namespace talvo {

namespace dataset {
class ClientDataSet;
class DataSet;
} // namespace dataset
class TdmSII;
namespace dataset {
class Field;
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

// The counterpart's identity of an exchange record: a "No Censado" (kind 7)
// without country as "ES"/"07"/NIF; a foreign country or a kind above 1 as
// country, kind code and NIF; otherwise ContraParteNIF. `siiCountry` is the
// SII country code (empty: Spain).
void WriteSIICounterpart(TdmSII &set, int tipoNIF, const QString &nif, const QString &siiCountry);

// The outcome text of one answer: "Error: " + code + ". " + description +
// " " + error when any of them says something (`failed` true), else
// "Coreccto. CSV: " + the CSV.
QString SIIAnswerText(int code, const QString &description, const QString &error, const QString &csv, bool &failed);

// Gives the columns `names` of a list the display labels and formats of the
// same columns of the component the list shows.
void TakeSIIColumnLooks(dataset::DataSet &list, const dataset::DataSet &source, const QStringList &names);

// A money field's value, 0 when null.
Currency SIIAmount(const dataset::Field *field);

// Runs `forget` when the run ends, whichever way: the certificate password
// lives for one run only.
class TSIIPasswordScope final {
public:
    explicit TSIIPasswordScope(std::function<void()> forget)
        : m_forget(std::move(forget))
    {
    }
    ~TSIIPasswordScope() { m_forget(); }
    TSIIPasswordScope(const TSIIPasswordScope &) = delete;
    TSIIPasswordScope &operator=(const TSIIPasswordScope &) = delete;

private:
    std::function<void()> m_forget;
};

// The message of any exception of the data or library layers.
QString SIIErrorText(const std::exception &e);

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
