// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy of the diary per program folder, so that no second copy writes while a restore replaces the
// diary file.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // Tries to claim `folder`: an exclusive lock on its lock file, which the system lets go when the process ends
    // however it ends, so a copy that was killed never blocks the next start. A folder where no lock file can be
    // made (write-protected) is claimed without one: no copy can write there anyway.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True for the copy that holds the folder.
    bool isFirst() const { return first_; }
    // For a copy that is not the first: asks the running one to come to the front. False when it was not reached.
    bool askRunningCopyToFront() const;

    // Where the copy that holds the folder listens for a second one: in the user's runtime folder when it is the
    // user's alone, or else in the program folder; only a listener of this same user is asked anything.
    const QString& socketPath() const { return socketPath_; }

signals:
    // A second copy asked this one to show itself.
    void frontRequested();

private:
    void listen();

    QString socketPath_;
    int lockFile_ = -1;
    bool first_ = false;
    QLocalServer* server_ = nullptr;
};
