// Costs of the configuration envelope on the main thread: opening a typical configuration (what
// every start-up does with the cache and with a fetched text) and sealing one.
#include "Engine/Base/Log.h"
#include "Game/RSA/CypherUtil.h"
#include "Game/RSA/RSAUtils.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string Config =
    R"({"AdNetWorkConfigs":{"ActivedNetwork":"Admob"},"RemotedConfigsUri":["https://config.example/a","https://config.example/b"],)"
    R"("DelayFetchConfig":3600,"NewUpdateAppUri":"","AppVersion":1})";

void BM_OpenEnvelope(benchmark::State& state) {
    Cryptography::RSAUtils::GenerateKey();
    const std::string envelope = Cryptography::CypherUtil::Encrypt(Config);
    for (auto _ : state) benchmark::DoNotOptimize(Cryptography::CypherUtil::Decrypt(envelope));
}
BENCHMARK(BM_OpenEnvelope)->Unit(benchmark::kMicrosecond);

void BM_SealEnvelope(benchmark::State& state) {
    Cryptography::RSAUtils::GenerateKey();
    for (auto _ : state) benchmark::DoNotOptimize(Cryptography::CypherUtil::Encrypt(Config));
}
BENCHMARK(BM_SealEnvelope)->Unit(benchmark::kMicrosecond);

void BM_ImportKeyXml(benchmark::State& state) {
    Cryptography::RSAUtils::GenerateKey();
    const std::string xml = Cryptography::RSAUtils::ExportKeyToXml(true);
    for (auto _ : state) benchmark::DoNotOptimize(Cryptography::RSAUtils::ImportKeyFromString(xml));
}
BENCHMARK(BM_ImportKeyXml)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
