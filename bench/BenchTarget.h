#pragma once
// The names through which the benchmark's target reports to the timer.
namespace tarnlink::bench {

inline constexpr wchar_t kTargetBlockName[] = L"Local\\TarnlinkBenchTargetProcess";
inline constexpr wchar_t kTargetRanEventName[] = L"Local\\TarnlinkBenchTargetRan";

}  // namespace tarnlink::bench
