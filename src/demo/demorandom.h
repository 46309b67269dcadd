#pragma once
// A random source that gives the same numbers on every platform and
// compiler: the standard Mersenne Twister (whose output is fixed by the
// language standard) with distributions of our own, since the standard
// distributions may differ between libraries.

#include <QList>
#include <cstdint>
#include <random>

namespace qf::demo {

class Random {
public:
    explicit Random(std::uint32_t seed) : m_gen(seed) {}
    // A source of its own for one part of the work, so that the numbers of
    // one member do not depend on how many the others drew.
    Random(std::uint32_t seed, std::uint32_t stream) {
        std::seed_seq seq{seed, stream, 0x51ed2701u};
        m_gen.seed(seq);
    }

    std::uint32_t next() { return m_gen(); }
    // 0 <= x < n (n > 0)
    int below(int n) { return int((std::uint64_t(next()) * std::uint64_t(n)) >> 32); }
    // lo <= x <= hi
    int between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
    // 0 <= x < 1
    double unit() { return next() / 4294967296.0; }
    bool chance(double p) { return unit() < p; }
    // A multiple of 0.5 from lo to hi.
    double halves(double lo, double hi) { return between(int(lo * 2), int(hi * 2)) / 2.0; }
    template <typename T> const T& pick(const QList<T>& list) {
        return list[below(int(list.size()))];
    }

private:
    std::mt19937 m_gen;
};

} // namespace qf::demo
