package com.tavrinex.orvalapp.feature.game.velo.bridge;

import com.tavrinex.orvalapp.feature.game.velo.bridge.api.VeloApi;

/** The app's holder of its host object and of the module's client (test stand-in). */
public final class BridgeHolder {
    private static volatile VeloApi client;
    private static final AndroidHost HOST = new AndroidHost();

    private BridgeHolder() {}

    public static void setVeloClient(VeloApi veloClient) {
        client = veloClient;
    }

    public static AndroidHost getAndroidHost() {
        return HOST;
    }

    public static VeloApi client() {
        return client;
    }
}
