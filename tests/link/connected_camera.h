// A serial channel to a simulated camera, without the rest of an instance.
#pragma once

#include "link/camera_link.h"
#include "link/serial_link.h"
#include "simulator/camera_link.h"

#include <gmock/gmock.h>

namespace Testing
{

struct ConnectedCamera
{
    /// The model is the CameraType as well.
    explicit ConnectedCamera(Simulator::Model model = Simulator::Model::KorvexM)
        : camera(Simulator::Link().OfferOnly(SettingsOf(model)))
    {
        using namespace ZRV::SDK;
        EXPECT_TRUE(LoadCameraLinkLibrary());
        const auto context = std::make_shared<LinkContext>(CameraLink().Enter_ZRV_Pleora(0));
        context->CloseWith(CameraLink().Leave_ZRV_Pleora);
        EXPECT_NE(CameraLink().InitUsingUI(context->handle, nullptr), 0);
        state.linkContext.Set(context);
        state.cameraType = static_cast<CameraType>(model);
    }

    Simulator::Camera& camera;
    ZRV::SDK::DeviceState state;
    ZRV::SDK::CSerialLink serial{state};
};

} // namespace Testing
