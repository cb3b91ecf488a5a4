// SPDX-License-Identifier: GPL-3.0-or-later
// One Syncthing instance for tests: its own home in a temporary folder, reachable only on 127.0.0.1, never talking to
// the internet; it shares one folder with one other instance.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

class SyncthingInstance final {
public:
    struct Ports {
        quint16 sync;
        quint16 gui; // the REST interface
    };

    // The syncthing program on the PATH; empty when it is not installed.
    static QString program();

    SyncthingInstance(const QString& name, Ports ports);
    ~SyncthingInstance();

    // Makes its keys and learns its device id; false with a message in `problem` when it cannot.
    bool generate(QString* problem);

    // Writes the whole configuration: `folderPath` shared as `folderId` with `peer` only, and marks the folder as
    // one Syncthing may write to.
    bool configure(const SyncthingInstance& peer, const QString& folderId, const QString& folderPath, QString* problem);
    bool start(QString* problem);
    // Stops the instance, killing it when it does not end on its own; harmless when it is not running.
    void stop();

    // Whether the REST interface answers.
    bool answers();
    bool isConnectedTo(const SyncthingInstance& peer);
    // Asks for an immediate scan of `folderId`, so that a change is carried without waiting for the watcher; only
    // warns when it cannot, as the watcher and the short rescan interval carry the change anyway.
    void rescan(const QString& folderId);

    // What the instance printed since this was last asked, under its name.
    QByteArray takeOutput();

private:
    std::optional<QByteArray> rest(const QByteArray& verb, const QString& path);
    std::optional<QByteArray> runToEnd(const QStringList& arguments, QString* problem) const;

    QString name_;
    Ports ports_;
    QTemporaryDir home_;
    QString deviceId_;
    QProcess process_;
    QByteArray output_;
    QNetworkAccessManager network_;
};
