#pragma once

#include "hotspots_lumora/languages/java/java_measure_scans.hpp"
