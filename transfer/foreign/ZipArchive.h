// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive read from the file's bytes in memory: nothing is unpacked to disk.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

struct zip;

struct ZipMember {
    QString name;
    // The size the archive's header gives for the unpacked member.
    qint64 size = 0;
    qint64 index = 0;
};

// Archives come from other people's programs and may be built to harm: a member that unpacks to gigabytes from a
// few kilobytes, thousands of members, names that climb out of a folder, damaged or encrypted content. All of these
// are refused with RefusedFile before anything is read; a member is read with a bound and stops when more bytes come
// than its header said.
class ZipArchive final {
public:
    static constexpr qint64 kMaxMemberSize = qint64(256) << 20;
    static constexpr qint64 kMaxTotalSize = qint64(1) << 30;
    static constexpr qint64 kMaxMembers = 100000;
    // A member of more than a mebibyte unpacks to at most this many times its packed size: texts and XML shrink some
    // tens of times, a member built to blow up about a thousand.
    static constexpr qint64 kMaxCompressionRatio = 200;

    // Whether `bytes` start as a zip archive does.
    static bool looksLikeZip(QByteArrayView bytes);
    // Opens the archive held in `bytes`, which must outlive it; `fileName` names it in messages.
    static ZipArchive open(QByteArrayView bytes, const QString& fileName);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    const QString& fileName() const { return fileName_; }
    // The members that hold content, in the archive's order; folders are left out.
    const std::vector<ZipMember>& members() const { return members_; }
    // The member called `name`, or nullptr.
    const ZipMember* find(const QString& name) const;
    // The unpacked content of `member`; throws RefusedFile when it cannot be read whole.
    QByteArray read(const ZipMember& member) const;

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    ZipArchive(std::unique_ptr<zip, Closer> archive, const QString& fileName);
    void listMembers();

    std::unique_ptr<zip, Closer> archive_;
    QString fileName_;
    std::vector<ZipMember> members_;
};
