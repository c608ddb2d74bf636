package com.tavrinex.orvalapp.feature.game.velo.bridge;

import com.tavrinex.orvalapp.feature.game.velo.bridge.api.VeloApi;

/** The app's holder of the module's client (test stand-in). */
public final class BridgeHolder {
    private static volatile VeloApi client;

    private BridgeHolder() {}

    public static void setVeloClient(VeloApi veloClient) {
        client = veloClient;
    }

    public static VeloApi client() {
        return client;
    }
}
