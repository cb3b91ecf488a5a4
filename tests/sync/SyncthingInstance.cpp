// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncthingInstance.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace {
const QByteArray kApiKey = "korvanis-test-anahtari";
constexpr int kCommandTimeoutMs = 30000;
constexpr int kRestTimeoutMs = 5000;
constexpr int kStopTimeoutMs = 10000;

QString configPath(const QTemporaryDir& home) {
    return home.filePath(QStringLiteral("config.xml"));
}

// The version of the configuration Syncthing wrote itself, so that the one written here is read as current.
QString configVersion(const QTemporaryDir& home) {
    QFile file(configPath(home));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression version(QStringLiteral("<configuration version=\"([0-9]+)\""));
    return version.match(QString::fromUtf8(file.readAll())).captured(1);
}

// Listens and dials on 127.0.0.1 only, and every service that would reach the internet is off: discovery, relays,
// NAT traversal, usage and crash reports, upgrades.
QString configuration(const QString& version, const QString& self, const QString& peer, quint16 peerPort,
                      SyncthingInstance::Ports ports, const QString& folderId, const QString& folderPath,
                      const QString& selfName, const QString& peerName) {
    return QStringLiteral(R"(<configuration version="%1">
    <folder id="%2" label="%2" path="%3" type="sendreceive" rescanIntervalS="2" fsWatcherEnabled="true" fsWatcherDelayS="1">
        <filesystemType>basic</filesystemType>
        <device id="%4"></device>
        <device id="%5"></device>
    </folder>
    <device id="%4" name="%10" compression="metadata" introducer="false">
        <address>dynamic</address>
    </device>
    <device id="%5" name="%11" compression="metadata" introducer="false">
        <address>tcp://127.0.0.1:%6</address>
    </device>
    <gui enabled="true" tls="false">
        <address>127.0.0.1:%7</address>
        <apikey>%8</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:%9</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <urAccepted>-1</urAccepted>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <crashReportingEnabled>false</crashReportingEnabled>
        <startBrowser>false</startBrowser>
        <reconnectionIntervalS>1</reconnectionIntervalS>
    </options>
</configuration>
)")
        .arg(version, folderId.toHtmlEscaped(), folderPath.toHtmlEscaped(), self, peer, QString::number(peerPort),
             QString::number(ports.gui), QString::fromLatin1(kApiKey), QString::number(ports.sync),
             selfName.toHtmlEscaped(), peerName.toHtmlEscaped());
}

QProcessEnvironment environmentIn(const QTemporaryDir& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    // Without it Syncthing runs itself as a child of a monitor process, even with --no-restart, and that child
    // outlives a monitor that is killed.
    environment.insert(QStringLiteral("STMONITORED"), QStringLiteral("yes"));
    return environment;
}
} // namespace

QString SyncthingInstance::program() {
    return QStandardPaths::findExecutable(QStringLiteral("syncthing"));
}

SyncthingInstance::SyncthingInstance(const QString& name, Ports ports)
    : name_(name)
    , ports_(ports) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setProcessEnvironment(environmentIn(home_));
    // Syncthing ends with the test even when the test is killed (a timeout), so that it never holds the ports of the
    // next run.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QObject::connect(&process_, &QProcess::readyRead, [this] { output_ += process_.readAll(); });
}

SyncthingInstance::~SyncthingInstance() {
    stop();
}

bool SyncthingInstance::generate(QString* problem) {
    const QString home = QStringLiteral("--home=") + home_.path();
    if (!runToEnd({QStringLiteral("generate"), home, QStringLiteral("--no-default-folder"),
                   QStringLiteral("--skip-port-probing")},
                  problem))
        return false;
    const std::optional<QByteArray> id =
        runToEnd({QStringLiteral("serve"), home, QStringLiteral("--device-id")}, problem);
    if (!id)
        return false;
    deviceId_ = QString::fromLatin1(id->trimmed());
    static const QRegularExpression shape(QStringLiteral("^[A-Z2-7]{7}(-[A-Z2-7]{7}){7}$"));
    if (!shape.match(deviceId_).hasMatch()) {
        *problem = QStringLiteral("%1: unexpected device id \"%2\"").arg(name_, deviceId_);
        return false;
    }
    return true;
}

bool SyncthingInstance::configure(const SyncthingInstance& peer, const QString& folderId, const QString& folderPath,
                                  QString* problem) {
    if (!QDir(folderPath).mkpath(QStringLiteral(".stfolder"))) {
        *problem = QStringLiteral("%1: cannot mark %2 as a Syncthing folder").arg(name_, folderPath);
        return false;
    }
    const QString version = configVersion(home_);
    QFile file(configPath(home_));
    if (version.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(configuration(version, deviceId_, peer.deviceId_, peer.ports_.sync, ports_, folderId, folderPath,
                                 name_, peer.name_)
                       .toUtf8()) < 0) {
        *problem = QStringLiteral("%1: cannot write %2").arg(name_, file.fileName());
        return false;
    }
    return true;
}

bool SyncthingInstance::start(QString* problem) {
    process_.start(program(), {QStringLiteral("serve"), QStringLiteral("--home=") + home_.path(),
                               QStringLiteral("--no-browser"), QStringLiteral("--no-restart"),
                               QStringLiteral("--no-upgrade"), QStringLiteral("--no-default-folder")});
    if (!process_.waitForStarted(kCommandTimeoutMs)) {
        *problem = QStringLiteral("%1: %2").arg(name_, process_.errorString());
        return false;
    }
    return true;
}

void SyncthingInstance::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(kStopTimeoutMs)) {
        process_.kill();
        process_.waitForFinished(kStopTimeoutMs);
    }
    output_ += process_.readAll();
}

bool SyncthingInstance::answers() {
    return rest("GET", QStringLiteral("/rest/system/ping")).has_value();
}

bool SyncthingInstance::isConnectedTo(const SyncthingInstance& peer) {
    const std::optional<QByteArray> reply = rest("GET", QStringLiteral("/rest/system/connections"));
    if (!reply)
        return false;
    const QJsonObject connections =
        QJsonDocument::fromJson(*reply).object().value(QStringLiteral("connections")).toObject();
    return connections.value(peer.deviceId_).toObject().value(QStringLiteral("connected")).toBool();
}

void SyncthingInstance::rescan(const QString& folderId) {
    const QString path =
        QStringLiteral("/rest/db/scan?folder=") + QString::fromLatin1(QUrl::toPercentEncoding(folderId));
    if (!rest("POST", path))
        qWarning().noquote() << name_ << "did not take the request to scan" << folderId;
}

QByteArray SyncthingInstance::takeOutput() {
    output_ += process_.readAll();
    QByteArray told = "----- " + name_.toUtf8() + " (" + deviceId_.toLatin1() + ") -----\n" + output_;
    if (process_.state() == QProcess::NotRunning && !output_.isEmpty())
        told += "----- exited with code " + QByteArray::number(process_.exitCode()) + " -----\n";
    output_.clear();
    return told;
}

std::optional<QByteArray> SyncthingInstance::rest(const QByteArray& verb, const QString& path) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(ports_.gui).arg(path)));
    request.setRawHeader("X-API-Key", kApiKey);
    request.setTransferTimeout(kRestTimeoutMs);
    QNetworkReply* reply = network_.sendCustomRequest(request, verb);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    std::optional<QByteArray> body;
    if (reply->error() == QNetworkReply::NoError)
        body = reply->readAll();
    reply->deleteLater();
    return body;
}

std::optional<QByteArray> SyncthingInstance::runToEnd(const QStringList& arguments, QString* problem) const {
    QProcess command;
    command.setProcessEnvironment(environmentIn(home_));
    command.start(program(), arguments);
    if (!command.waitForFinished(kCommandTimeoutMs) || command.exitStatus() != QProcess::NormalExit ||
        command.exitCode() != 0) {
        command.kill();
        command.waitForFinished(kCommandTimeoutMs);
        *problem = QStringLiteral("%1: syncthing %2 failed (%3): %4")
                       .arg(name_, arguments.join(QLatin1Char(' ')), command.errorString(),
                            QString::fromUtf8(command.readAllStandardError()));
        return std::nullopt;
    }
    return command.readAllStandardOutput();
}
