// SPDX-License-Identifier: GPL-3.0-or-later
// Kodla and coz against libsodium's XChaCha20-Poly1305 on the same UTF-8 bytes, each producing a new buffer.
// Both sides build the associated data of the entry's place for each text.
#include "Benchmarks.h"

#include "BenchData.h"
#include "RatioReporter.h"
#include "RawSealing.h"

namespace {
// Times the vault's Kodla and coz against the same work done through RawSealing, at two text
// sizes, and registers them as pairs with a goal of 1.5. The raw side has its text, date and time
// in UTF-8 before its loop starts, so the text conversion is also timed alone and registered as
// the pair's unavoidable work. This place is shared by sealing and opening: it goes into the
// associated data, and a different one on opening would fail authentication.
const EntryPlace kPlace{12, QStringLiteral("07.05.2006"), QStringLiteral("14:05:09")};

struct TextSize {
    const char* name;
    int bytes;
};
// The name becomes part of the benchmark's name, as in "seal/1KiB/ours"; the sizes are 1024 and
// 1048576 bytes.
constexpr TextSize kTextSizes[] = {{"1KiB", 1 << 10}, {"1MiB", 1 << 20}};

void sealOurs(benchmark::State& state, BenchData& data, int size) {
    const QString text = BenchData::sampleText(size, 11);
    for (auto _ : state) {
        const QByteArray sealed = Vault::Kodla(*data.key(), text, kPlace);
        benchmark::DoNotOptimize(sealed.constData());
    }
    // Counts the size of the text, not of the sealed bytes, so the throughput of both sides has
    // the same basis.
    state.SetBytesProcessed(state.iterations() * size);
}

void sealLimit(benchmark::State& state, BenchData& data, int size) {
    const QByteArray plain = BenchData::sampleText(size, 11).toUtf8();
    const QByteArray date = kPlace.date.toUtf8();
    const QByteArray time = kPlace.time.toUtf8();
    for (auto _ : state) {
        // Declared inside the loop so that each iteration allocates a new buffer instead of
        // reusing the last one.
        std::vector<unsigned char> sealed;
        RawSealing::seal(sealed, plain, RawSealing::associatedData(kPlace.number, date, time), data.key()->data());
        benchmark::DoNotOptimize(sealed.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void openOurs(benchmark::State& state, BenchData& data, int size) {
    const QByteArray sealed = Vault::Kodla(*data.key(), BenchData::sampleText(size, 11), kPlace);
    for (auto _ : state) {
        const QString text = Vault::coz(*data.key(), sealed, kPlace);
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void openLimit(benchmark::State& state, BenchData& data, int size) {
    // Sealed by the vault rather than by RawSealing, so opening it also shows that both agree on
    // the layout.
    const QByteArray sealed = Vault::Kodla(*data.key(), BenchData::sampleText(size, 11), kPlace);
    const QByteArray date = kPlace.date.toUtf8();
    const QByteArray time = kPlace.time.toUtf8();
    for (auto _ : state) {
        std::vector<unsigned char> plain;
        // An error marks the run as failed and ReportRuns leaves it out, so no ratio is printed
        // from a decryption that did not work.
        if (!RawSealing::open(plain, RawSealing::bytes(sealed), int(sealed.size()),
                              RawSealing::associatedData(kPlace.number, date, time), data.key()->data()))
            state.SkipWithError("the raw decryption failed");
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
// Qt keeps text in UTF-16 and the vault seals UTF-8, so Kodla has to convert every text it seals...
void toUtf8Alone(benchmark::State& state, int size) {
    const QString text = BenchData::sampleText(size, 11);
    for (auto _ : state) {
        const QByteArray utf8 = text.toUtf8();
        benchmark::DoNotOptimize(utf8.constData());
    }
}

// ...and coz every text it opens back.
void fromUtf8Alone(benchmark::State& state, int size) {
    const QByteArray utf8 = BenchData::sampleText(size, 11).toUtf8();
    for (auto _ : state) {
        const QString text = QString::fromUtf8(utf8);
        benchmark::DoNotOptimize(text.constData());
    }
}
} // namespace

void registerSealBenchmarks(RatioReporter& ratios, BenchData& data) {
    for (const TextSize& text : kTextSizes) {
        // Copied into the lambdas, which run after this loop has ended; data is held by reference
        // and must outlive the run.
        const int size = text.bytes;
        ratios.registerPair(
            std::string("seal/") + text.name, 1.5, Compare::CpuTime, benchmark::kMicrosecond,
            [&data, size](benchmark::State& state) { sealOurs(state, data, size); },
            [&data, size](benchmark::State& state) { sealLimit(state, data, size); });
        // Has to follow registerPair with the same name, or registerUnavoidable throws.
        ratios.registerUnavoidable(std::string("seal/") + text.name, "utf8",
                                   [size](benchmark::State& state) { toUtf8Alone(state, size); });
        ratios.registerPair(
            std::string("open/") + text.name, 1.5, Compare::CpuTime, benchmark::kMicrosecond,
            [&data, size](benchmark::State& state) { openOurs(state, data, size); },
            [&data, size](benchmark::State& state) { openLimit(state, data, size); });
        ratios.registerUnavoidable(std::string("open/") + text.name, "utf8",
                                   [size](benchmark::State& state) { fromUtf8Alone(state, size); });
    }
}
