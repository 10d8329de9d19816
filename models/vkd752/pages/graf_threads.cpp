// The GrAF page's read and write-group runs: nOdE, then the graph points X1, Y1, X2, Y2 ...
// as far as nOdE goes (a count above 10 takes none).
#include "link/link_state.h"
#include "page_runs.h"
#include "page_ids.h"
#include "shell/pages/page_steps.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr int kMaxGraphPoints = 10;

template <int Point>
bool PointInUse() {
  const int32_t count = KeyParamCache[kGraphPointCount];
  return Point <= count && count <= kMaxGraphPoints;
}

#define GRAF_POINT(k) CommandStep(IDC_GRAF_X##k, PointInUse<k>), CommandStep(IDC_GRAF_Y##k, PointInUse<k>)

const PageStep kSteps[] = {
    CommandStep(IDC_GRAF_NODE),
    GRAF_POINT(1), GRAF_POINT(2), GRAF_POINT(3), GRAF_POINT(4),
    GRAF_POINT(5), GRAF_POINT(6), GRAF_POINT(7), GRAF_POINT(8),
    GRAF_POINT(9), GRAF_POINT(10),
    MarkReadStep(kGrafPageType),
    CallStep(ApplyPageAccessLevel),
};
constexpr int kClosingSteps = 2;

#undef GRAF_POINT

}  // namespace

DWORD WINAPI GrafPageReadThread(LPVOID workerOperation) { return RunPageSteps(RunOf(kSteps), workerOperation); }

// The group write keeps the re-reads aside for its length, as the other input-structure pages do.
DWORD WINAPI GrafWriteGroupThread(LPVOID workerOperation) {
  return RunPageSteps({RunOf(kInputGroupWriteOpening), ParamStepsOf(kSteps, kClosingSteps),
                       RunOf(kInputGroupWriteClosing)},
                      workerOperation);
}

}  // namespace vkd752
