# Tests that time what the machine does (pages handed back within a window, waiters ordered by
# short sleeps) run alone: beside a full parallel run their windows are the load's, not theirs.
set_tests_properties(
  "WorkQueue.WhatARoundFreedIsGivenBackOnceItsLastFileIsDone"
  "WorkerPool.AWorkerStartedAheadGoesToTheFirstWaiter"
  PROPERTIES RUN_SERIAL TRUE)
