/*
 * Measures how fast DeEncode seals and opens text, mostly beside a plainer reference working on
 * the same text. Those benchmarks read the clock around their own call and around the reference
 * within one iteration, report only the first span as the iteration time, and add up both for a
 * ratio counter. The gzip round trip has no reference and leaves the timing to the benchmark
 * library. Sample text is made before the loops, so its cost is not measured.
 */
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "server/DeEncode.h"

namespace {

// AES-256-CBC takes a 32-byte key and a 16-byte IV. The reference passes bare pointers to OpenSSL,
// so these strings must not get shorter.
const std::string kKey = "31415926535897932384626433832795";
const std::string kIv = "2718281828459045";
const std::string kSessionKey = "q3Zk+/9aBcDeFgHiJkLmNoPqRsTuVw01";

// JSON-like text of the given size with some non-ASCII in it, as the data files hold.
std::string sampleText(size_t bytes) {
    static const std::string pieces[] = {"{\"id\":", "12345", ",\"name\":\"", "偵探", "\",\"text\":\"", "要結束應用程式嗎？",
                                         "\"},"};
    // The fixed seed gives the same text for a given size, which keeps runs comparable.
    eng::Random rnd(42);
    std::string s;
    while (s.size() < bytes) s += pieces[size_t(rnd.range(0, 7))];
    s.resize(bytes);
    while (!s.empty() && (uint8_t(s.back()) & 0xC0) == 0x80) s.pop_back();  // keep it whole UTF-8
    // The loop above leaves the lead byte of the character it stripped, so that goes too. A
    // complete character at the end is also lost: text ending in a three-byte one comes out three
    // bytes shorter than asked.
    if (!s.empty() && uint8_t(s.back()) >= 0xC0) s.pop_back();
    return s;
}

// The reference: OpenSSL's own two steps on the same text, its Base64
// decoder and then AES-256-CBC, into buffers it allocates as Decrypt must.
size_t opensslTwoSteps(const std::string& text) {
    std::unique_ptr<unsigned char[]> cipher(new unsigned char[text.size() / 4 * 3 + 1]);
    int n = EVP_DecodeBlock(cipher.get(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    // EVP_DecodeBlock counts the bytes the "=" padding stands for; they are not part of the cipher text.
    n -= int(std::count(text.end() - std::min<size_t>(2, text.size()), text.end(), '='));
    // EVP_DecryptUpdate may need up to one 16-byte block more room than its input.
    std::unique_ptr<unsigned char[]> plain(new unsigned char[size_t(n) + 16]);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int written = 0, last = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(kKey.data()),
                       reinterpret_cast<const unsigned char*>(kIv.data()));
    EVP_DecryptUpdate(ctx, plain.get(), &written, cipher.get(), n);
    // Update holds back the last block until its padding can be checked here. For 20 bytes of
    // plain text the cipher is 32 bytes: Update writes 16 and this call the other 4.
    const int ok = EVP_DecryptFinal_ex(ctx, plain.get() + written, &last);
    EVP_CIPHER_CTX_free(ctx);
    assert(ok == 1);
    (void)ok;
    return size_t(written + last);
}

// Decrypt of a 1 MiB data file (Base64 text), timed against OpenSSL's two steps on the same text.
void BM_DecryptDataFile(benchmark::State& state) {
    const std::string plain = sampleText(size_t(state.range(0)));
    const std::string sealed = DeEncode::EncryptString(plain, kKey, kIv).value;
    // Comparing lengths before the loop keeps a reference that failed to open the text from
    // producing a meaningless ratio.
    if (opensslTwoSteps(sealed) != plain.size()) {
        state.SkipWithError("the reference does not open the text");
        return;
    }
    eng::SteadyRealClock clock;
    double own = 0, reference = 0;
    for (auto _ : state) {
        const double t0 = clock.seconds();
        auto r = DeEncode::Decrypt(sealed, kKey, kIv);
        const double t1 = clock.seconds();
        benchmark::DoNotOptimize(opensslTwoSteps(sealed));
        const double t2 = clock.seconds();
        benchmark::DoNotOptimize(r.value.data());
        own += t1 - t0;
        reference += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    // Counts the real text size, since sampleText may return slightly less than range(0).
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
    // A ratio of total times, so below 1 means faster than the reference: 30 ms against 20 ms
    // gives 1.5.
    state.counters["ratio_to_openssl_two_steps"] = reference > 0 ? own / reference : 0;
}
// UseManualTime makes the library use the SetIterationTime values; otherwise the reference's time
// would be counted as well.
BENCHMARK(BM_DecryptDataFile)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The session scramble, timed against plain Base64 of the same bytes, which it must do anyway.
void BM_EncryptFast(benchmark::State& state) {
    const std::string text = sampleText(size_t(state.range(0)));
    eng::SteadyRealClock clock;
    double own = 0, reference = 0;
    for (auto _ : state) {
        const double t0 = clock.seconds();
        // Compression is off so that the ratio shows the scramble's own cost and not gzip's.
        auto r = DeEncode::EncryptFast(text, kSessionKey, DeEncode::Compression::None);
        const double t1 = clock.seconds();
        auto b = DeEncode::ToBase64(text);
        const double t2 = clock.seconds();
        benchmark::DoNotOptimize(r.value.data());
        benchmark::DoNotOptimize(b.data());
        own += t1 - t0;
        reference += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["ratio_to_base64"] = reference > 0 ? own / reference : 0;
}
BENCHMARK(BM_EncryptFast)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseManualTime();

// The opposite direction: unscrambling against decoding plain Base64 of the same text, with both
// inputs prepared before the loop.
void BM_DecryptFast(benchmark::State& state) {
    const std::string text = sampleText(size_t(state.range(0)));
    const std::string sealed = DeEncode::EncryptFast(text, kSessionKey, DeEncode::Compression::None).value;
    const std::string plainBase64 = DeEncode::ToBase64(text);
    eng::SteadyRealClock clock;
    double own = 0, reference = 0;
    for (auto _ : state) {
        const double t0 = clock.seconds();
        auto r = DeEncode::DecryptFast(sealed, kSessionKey, DeEncode::Compression::None);
        const double t1 = clock.seconds();
        auto b = DeEncode::FromBase64(plainBase64);
        const double t2 = clock.seconds();
        benchmark::DoNotOptimize(r.value.data());
        benchmark::DoNotOptimize(b->data());
        own += t1 - t0;
        reference += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["ratio_to_base64"] = reference > 0 ? own / reference : 0;
}
BENCHMARK(BM_DecryptFast)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseManualTime();

// With gzip the compression dominates; reported for callers that would turn it on.
void BM_EncryptFastGzipRoundTrip(benchmark::State& state) {
    const std::string text = sampleText(size_t(state.range(0)));
    for (auto _ : state) {
        auto e = DeEncode::EncryptFast(text, kSessionKey, DeEncode::Compression::Gzip);
        auto d = DeEncode::DecryptFast(e.value, kSessionKey, DeEncode::Compression::Gzip);
        benchmark::DoNotOptimize(d.value.data());
    }
    // Counts the text once per iteration, though it is both sealed and opened, so the rate is for
    // whole round trips.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_EncryptFastGzipRoundTrip)->Arg(64 << 10);

}  // namespace
