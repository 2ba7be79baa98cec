#pragma once

#include <string_view>

/// Keys of hero and disc properties in the property tables; each value is its own name.
struct PropertyConst
{
    static constexpr std::string_view roleMass = "roleMass";
    static constexpr std::string_view hp = "hp";
    static constexpr std::string_view hpRecovery = "hpRecovery";
    static constexpr std::string_view sp = "sp";
    static constexpr std::string_view spRecoveryValue = "spRecoveryValue";
    static constexpr std::string_view spRecoveryDuration = "spRecoveryDuration";
    static constexpr std::string_view dashDistanceInvulnerable = "dashDistanceInvulnerable";
    static constexpr std::string_view dashDistance = "dashDistance";
    static constexpr std::string_view dashSpeed = "dashSpeed";
    static constexpr std::string_view dashDuration = "dashDuration";
    static constexpr std::string_view dashCooldown = "dashCooldown";
    static constexpr std::string_view attackDistance = "attackDistance";
    static constexpr std::string_view attackDuration = "attackDuration";
    static constexpr std::string_view attackCooldownDuration = "attackCooldownDuration";
    static constexpr std::string_view speedLimit = "speedLimit";
    static constexpr std::string_view turningSpeed = "turningSpeed";
    static constexpr std::string_view walkSpeed = "walkSpeed";
    static constexpr std::string_view walkSpeedUnarmed = "walkSpeedUnarmed";
    static constexpr std::string_view chargedSpeed = "chargedSpeed";
    static constexpr std::string_view pushSpeed = "pushSpeed";
    static constexpr std::string_view lungeSpeed = "lungeSpeed";
    static constexpr std::string_view controlledSpeed = "controlledSpeed";
    static constexpr std::string_view wadeFactor = "wadeFactor";
    static constexpr std::string_view slimedFactor = "slimedFactor";
    static constexpr std::string_view eyesightRadius = "eyesightRadius";
    static constexpr std::string_view discMass = "discMass";
    static constexpr std::string_view discImpactMass = "discImpactMass";
    static constexpr std::string_view discDrag = "discDrag";
    static constexpr std::string_view discBounciness = "discBounciness";
    static constexpr std::string_view discThrowDuration = "discThrowDuration";
    static constexpr std::string_view discThrowSpeed = "discThrowSpeed";
    static constexpr std::string_view discSpeedLimit = "discSpeedLimit";
    static constexpr std::string_view discScaleFactor = "discScaleFactor";
    static constexpr std::string_view discObstacleRadiusFactor = "discObstacleRadiusFactor";
    static constexpr std::string_view throwDamage = "throwDamage";
    static constexpr std::string_view meleeDamage = "meleeDamage";
    static constexpr std::string_view meleeRepelDistance = "meleeRepelDistance";
    static constexpr std::string_view throwRepelDistance = "throwRepelDistance";
    static constexpr std::string_view backDamageRate = "backDamageRate";
    static constexpr std::string_view discEyesightRadius = "discEyesightRadius";
    static constexpr std::string_view outOfFightSpeed = "outOfFightSpeed";
    static constexpr std::string_view ultimateSpLimit = "ultimateSpLimit";
    static constexpr std::string_view meleeCastPoint = "meleeCastPoint";
    static constexpr std::string_view meleeBackswing = "meleeBackswing";
    static constexpr std::string_view jumpCastPoint = "jumpCastPoint";
    static constexpr std::string_view jumpBackswing = "jumpBackswing";
    static constexpr std::string_view jumpDuration = "jumpDuration";
    static constexpr std::string_view throwCastPoint = "throwCastPoint";
    static constexpr std::string_view discColliderRadius = "discColliderRadius";
    static constexpr std::string_view critProb = "critProb";
    static constexpr std::string_view critBonusRatio = "critBonusRatio";
    static constexpr std::string_view modelScale = "modelScale";
    static constexpr std::string_view discHoming = "discHoming";
    static constexpr std::string_view ultimateSpRecovery = "ultimateSpRecovery";
    static constexpr std::string_view meleeArmor = "meleeArmor";
    static constexpr std::string_view throwArmor = "throwArmor";
    static constexpr std::string_view meleeLeech = "meleeLeech";
    static constexpr std::string_view throwLeech = "throwLeech";
    static constexpr std::string_view meleeRadius = "meleeRadius";
    static constexpr std::string_view meleeAngle = "meleeAngle";
    static constexpr std::string_view throwCD = "throwCD";
};
