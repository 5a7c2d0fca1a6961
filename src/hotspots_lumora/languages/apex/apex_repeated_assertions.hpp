#pragma once

#include "hotspots_lumora/languages/apex/apex_measure_counters.hpp"
