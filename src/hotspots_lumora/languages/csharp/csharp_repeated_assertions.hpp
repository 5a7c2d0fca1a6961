#pragma once

#include "hotspots_lumora/languages/csharp/csharp_measure_counters.hpp"
