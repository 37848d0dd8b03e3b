"""The properties of the module-based particle node, and its curve, gradient and burst values."""

from ... import literals
from ...documents import Map, as_map
from ...errors import ContentError
from . import values as v

_MAX_GRADIENT_KEYS, _MAX_BURSTS = 8, 4
_GRADIENT_END = 65535


def _keys(value, where, read):
    return sorted((literals.number(time, where), read(entry, where)) for time, entry in as_map(value, where).items())


def _curve(value, where):
    """Straight lines through {time: value}."""
    keys = _keys(value, where, literals.number) if isinstance(value, Map) else [(0, literals.number(value, where))]
    slopes = [0, *((b[1] - a[1]) / (b[0] - a[0]) for a, b in zip(keys, keys[1:])), 0]
    fields = ("time", "value", "inSlope", "outSlope")
    return {"keyframes": [dict(zip(fields, (*key, *slopes[i : i + 2]))) for i, key in enumerate(keys)]}


def _min_max_curve(value, where):
    if literals.is_number(value):
        return {"scalar": value}
    if isinstance(value, Map):
        return {"scalar": 1, "maxcurve": _curve(value, where), "minMaxState": 1}
    low, high = literals.items(value, where, 2)
    state = 3 if literals.is_number(low) and literals.is_number(high) else 2
    return {"scalar": 1, "mincurve": _curve(low, where), "maxcurve": _curve(high, where), "minMaxState": state}


def _gradient(value, where):
    keys = _keys(value, where, literals.colour)
    if not 2 <= len(keys) <= _MAX_GRADIENT_KEYS or keys[0][0] < 0 or keys[-1][0] > 1:
        raise ContentError(where, f"expected 2 to {_MAX_GRADIENT_KEYS} colours at times from 0 to 1")
    keys = [(round(time * _GRADIENT_END), colour) for time, colour in keys]
    return {
        "colorKeys": [{"time": time, "color": dict(zip("rgb", colour))} for time, colour in keys],
        "alphaKeys": [{"time": time, "alpha": colour[3]} for time, colour in keys],
    }


def _min_max_gradient(value, where):
    if isinstance(value, Map):
        return {"maxgradient": _gradient(value, where), "minMaxState": 1}
    if not isinstance(value, list) or len(value) != 2:
        return {"maxcolor": v.rgba(value, where)}
    low, high = value
    if isinstance(low, Map):
        return {"mingradient": _gradient(low, where), "maxgradient": _gradient(high, where), "minMaxState": 3}
    return {"mincolor": v.rgba(low, where), "maxcolor": v.rgba(high, where), "minMaxState": 2}


def _bursts(value, where):
    keys = _keys(value, where, lambda count, where: literals.integer(count, where, 0, 65535))
    if len(keys) > _MAX_BURSTS:
        raise ContentError(where, f"expected at most {_MAX_BURSTS} bursts")
    return {"bursts": [{"time": time, "count": count} for time, count in keys]}


_NAMES = [
    (v.Check, """Looping Prewarm PlayOnAwake UseLocalSpace EmissionModuleEnabled ShapeModuleEnabled
        ShapeModuleBurstSpread ShapeModuleRandomDirection VelocityModuleEnabled VelocityModuleInWorldSpace
        ClampVelocityModuleEnabled ClampVelocityModuleInWorldSpace ClampVelocityModuleSeparateAxis
        ClampVelocityModuleMultiplyDragByParticleSize ClampVelocityModuleMultiplyDragByParticleVelocity
        ForceModuleEnabled ForceModuleInWorldSpace ForceModuleRandomizePerFrame ColorModuleEnabled
        ColorBySpeedModuleEnabled SizeModuleEnabled SizeBySpeedModuleEnabled RotationModuleEnabled
        RotationBySpeedModuleEnabled ExternalForcesModuleEnabled SubEmitterModuleEnabled SubEmitterModuleInheritColor
        SubEmitterModuleInheritSize SubEmitterModuleInheritRotation SubEmitterModuleInheritLifetime
        SubEmitterModuleInheritDuration UVModuleEnabled UVModuleRandomRow RendererOrthographic useMaterialFile"""),
    (v.Float, """PositionZ LengthInSec StartDelay Speed InitialModuleGravityModifier InitialModuleInheritVelocity
        ShapeModuleRadius ShapeModuleRadiusThickness ShapeModuleSpreadSpaceThickness ShapeModuleAngle ShapeModuleLength
        ShapeModuleArc ShapeModuleBoxX ShapeModuleBoxY ShapeModuleBoxZ ClampVelocityModuleDampen
        ExternalForcesModuleMultiplier UVModuleCycles RendererScale RendererMaxParticleSize RendererCameraVelocityScale
        RendererVelocityScale RendererLengthScale RendererSortingFudge RendererNormalDirection"""),
    (v.Integer, """RandomSeed ScalingMode InitialModuleMaxNumParticles EmissionModuleType ShapeModuleType
        SubEmitterModuleSubEmitterType UVModuleTilesX UVModuleTilesY UVModuleAnimationType UVModuleRowIndex UVModuleMode
        UVModuleFrameStartIndex UVModuleFrameEndIndex UVModuleFrameCount RendererRenderMode RendererSortMode"""),
    (v.plain(40, "minmaxcurvedata", _min_max_curve), """InitialModuleLifetime InitialModuleSpeed InitialModuleSize
        InitialModuleRotation EmissionModuleRate VelocityModuleXCurve VelocityModuleYCurve VelocityModuleZCurve
        ClampVelocityModuleXCurve ClampVelocityModuleYCurve ClampVelocityModuleZCurve ClampVelocityModuleMagnitude
        ClampVelocityModuleDrag ForceModuleXCurve ForceModuleYCurve ForceModuleZCurve SizeModuleCurve
        SizeBySpeedModuleCurve RotationModuleRate RotationBySpeedModuleCurve UVModuleCurve"""),
    (v.plain(39, "minmaxgradientdata", _min_max_gradient), """InitialModuleColor ColorModuleGradient
        ColorBySpeedModuleGradient"""),
    (v.plain(41, "emissiondata", _bursts), "EmissionModuleBurst"),
    (v.FloatXY, "ColorBySpeedModuleRange SizeBySpeedModuleRange RotationBySpeedModuleRange"),
    (v.FloatXYZ, "Rotation3D"),
    (v.String, "UVModuleFrameNamePrefix"),
    (v.MaterialFile, "MaterialFile"),
]

PROPERTIES = {name: type for type, names in _NAMES for name in names.split()}
