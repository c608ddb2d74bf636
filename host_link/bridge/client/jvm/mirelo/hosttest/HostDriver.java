package mirelo.hosttest;

import com.tavrinex.orvalapp.feature.game.velo.bridge.BridgeHolder;
import com.tavrinex.orvalapp.feature.game.velo.bridge.api.VeloApi;

/** Plays the app: calls the module's client from a thread of its own. */
public final class HostDriver {
    private HostDriver() {}

    static final String TASK =
        "[{\"id\":4,\"title\":\"Tea \uD83C\uDF75\",\"tagColor\":-1,\"tagTextColor\":0,"
        + "\"tagShadowColor\":0,\"isGreatBall\":true,\"dueDate\":1714550400,"
        + "\"isReminderEnabled\":false,\"checkListItemCount\":3}]";

    /** Every call that publishes, in the order of the interface. */
    public static String driveAll() throws InterruptedException {
        return onHostThread(() -> {
            VeloApi api = BridgeHolder.client();
            api.resume();
            api.pause();
            api.onAppEnterForeground();
            api.onAppEnteredForeground();
            api.onAppEnterBackground();
            api.onAppEnteredBackground();
            api.setDeviceInfo("{\"scaleFactor\":2.5,\"topPadding\":44,\"bottomPadding\":34,\"storeType\":2}");
            api.setTasks(TASK, true, 7);
            api.convertToEnergy(TASK);
            api.switchScene(1);
            api.startHomeTutorial();
            api.setDailyReviewTimeRange(1714550400L, 4102444800L, true);
            api.setIsCaptureIdeaRequired(true);
            api.addGems(3, 9);
            api.addCharityEnergy(1, 2, 5);
            api.syncAll();
            api.setWinterTheme(true);
            api.setSound(false);
            api.setMusic(false);
            api.setLanguageCode("ar");
            api.setFirstDayOfWeek(7);
            api.setTutorialScriptIsFinished("Tutorial_1", true);
            api.setMascotTutorialMode(true);
            api.clearUserData();
            api.notifyCreateNewTask();
            api.setIsStage(true);
            api.setHistoryViewYear(2040);
            api.setOutfits("[{\"id\":1,\"unlock\":true},{\"id\":2,\"unlock\":false}]");
        });
    }

    /** A task list the module cannot read: the call must fail in the app. */
    public static String sendBadTasks() throws InterruptedException {
        return onHostThread(() -> BridgeHolder.client().setTasks("[{\"id\":1}]", false, 1));
    }

    private static String onHostThread(Runnable calls) throws InterruptedException {
        String[] outcome = {"ok"};
        Thread host = new Thread(() -> {
            try {
                calls.run();
            } catch (RuntimeException e) {
                outcome[0] = e.getClass().getName();
            }
        }, "host");
        host.start();
        host.join();
        return outcome[0];
    }
}
