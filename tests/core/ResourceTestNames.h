/*
 * Gives the resource tests fixed integer ids for the property names their texts use, and registers
 * each name with its id through static SPropAdder objects. The registrations run during static
 * initialization, before any test body. Tests pass the constants to calls such as getNumProp and
 * removeProperty, while the loader meets the same names as attribute text, so the two sides meet
 * only through these pairs. The adders are static const at namespace scope, so each source file
 * that includes the header gets its own copies and registers the pairs again.
 */
#pragma once
// Property names the resource tests use, registered here because the core
// tests do not link the framework's vocabulary (the pairs are the
// vocabulary's own, so registering them twice changes nothing).

#include "VeltoCore/PropertyMapper.h"

namespace ResourceTestNames
{
// Each number must stay equal to the vocabulary's id for the same name, because only an identical
// pair is harmless when registered a second time.
constexpr int g_iPropWidth = 1303;
constexpr int g_iPropHeight = 1304;
constexpr int g_iPropText = 1109;
constexpr int g_iPropElemType = 1065;
constexpr int g_iPropX = 1079;
constexpr int g_iPropY = 1080;
constexpr int g_iPropOpacity = 1081;
constexpr int g_iPropIsHidden = 1146;
constexpr int g_iPropBackColor = 1350;
constexpr int g_iPropKmgrKeys = 1040;
constexpr int g_iPropKmgrUiAction = 1042;
constexpr int g_iPropSvLastId = 1024;
constexpr int g_iPropSubtileMap = 1062;
constexpr int g_iPropLayer = 1088;
constexpr int g_iPropMin = 1160;

// The first four pairs use ids that VeltoCore names itself and the rest use the constants above;
// each string is the attribute text a resource file writes for that property.
static const VeltoCore::SPropAdder g_propIdAdder("PropertyId", VeltoCore::PropertyId);
static const VeltoCore::SPropAdder g_propTagsAdder("PropertyTags", VeltoCore::PropertyTags);
static const VeltoCore::SPropAdder g_propOldIdAdder("PropertyOldId", VeltoCore::PropertyOldId);
static const VeltoCore::SPropAdder g_propUnknownAdder("PropertyUnknown", VeltoCore::PropertyUnknown);
static const VeltoCore::SPropAdder g_propWidthAdder("PropertyWidth", g_iPropWidth);
static const VeltoCore::SPropAdder g_propHeightAdder("PropertyHeight", g_iPropHeight);
static const VeltoCore::SPropAdder g_propTextAdder("PropertyText", g_iPropText);
static const VeltoCore::SPropAdder g_propElemTypeAdder("PropertyElemType", g_iPropElemType);
static const VeltoCore::SPropAdder g_propXAdder("PropertyX", g_iPropX);
static const VeltoCore::SPropAdder g_propYAdder("PropertyY", g_iPropY);
static const VeltoCore::SPropAdder g_propOpacityAdder("PropertyOpacity", g_iPropOpacity);
static const VeltoCore::SPropAdder g_propIsHiddenAdder("PropertyIsHidden", g_iPropIsHidden);
static const VeltoCore::SPropAdder g_propBackColorAdder("PropertyBackColor", g_iPropBackColor);
static const VeltoCore::SPropAdder g_propKmgrKeysAdder("PropertyKmgrKeys", g_iPropKmgrKeys);
static const VeltoCore::SPropAdder g_propKmgrUiActionAdder("PropertyKmgrUiAction", g_iPropKmgrUiAction);
static const VeltoCore::SPropAdder g_propSvLastIdAdder("PropertySvLastId", g_iPropSvLastId);
static const VeltoCore::SPropAdder g_propSubtileMapAdder("PropertySubtileMap", g_iPropSubtileMap);
static const VeltoCore::SPropAdder g_propLayerAdder("PropertyLayer", g_iPropLayer);
static const VeltoCore::SPropAdder g_propMinAdder("PropertyMin", g_iPropMin);
} // namespace ResourceTestNames
