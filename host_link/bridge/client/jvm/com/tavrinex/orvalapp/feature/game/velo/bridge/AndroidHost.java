package com.tavrinex.orvalapp.feature.game.velo.bridge;

import java.util.ArrayList;
import java.util.List;

/** The app's host object, as the app declares its methods (test stand-in): records every call. */
public final class AndroidHost {
    private static final List<String> CALLS = new ArrayList<>();

    private static synchronized void record(String call) {
        CALLS.add(call);
    }

    public static synchronized String[] takeCalls() {
        String[] out = CALLS.toArray(new String[0]);
        CALLS.clear();
        return out;
    }

    public void onReady() { record("onReady"); }
    public long getUserId() { record("getUserId"); return 9007199254740993L; }
    public String[] getSystemFonts() { record("getSystemFonts"); return new String[] {"/fonts/a.ttf", "/fonts/b.ttf"}; }
    public String getText(String key) { record("getText " + key); return "text of " + key; }
    public String getText(String key, String args) { record("getText " + key + " " + args); return key + args; }
    public String getCompletedTasks(long since) {
        record("getCompletedTasks " + since);
        return "[{\"id\":8,\"title\":\"Swim\",\"tagColor\":0,\"tagTextColor\":0,\"tagShadowColor\":0,"
            + "\"isGreatBall\":true,\"dueDate\":0,\"isReminderEnabled\":false,\"checkListItemCount\":0}]";
    }
    public String getAllCompletedTasks() { record("getAllCompletedTasks"); return "[]"; }
    public String getCompletedTasksInRange(int from, int to) { record("getCompletedTasksInRange " + from + " " + to); return "[]"; }
    public void onSceneWillLoad(int scene) { record("onSceneWillLoad " + scene); }
    public void onSceneLoaded(int scene) { record("onSceneLoaded " + scene); }
    public void onTaskClicked(int taskId) { record("onTaskClicked " + taskId); }
    public void onTaskCompleted(int taskId) { record("onTaskCompleted " + taskId); }
    public void showToast(String text) { record("showToast " + text); }
    public void onMenuButtonClicked() { record("onMenuButtonClicked"); }
    public void log(String type, String condition, String stackTrace) { record("log " + type + " " + condition); }
    public void setBottomPanelVisibility(boolean visible) { record("setBottomPanelVisibility " + visible); }
    public void setLoadingViewEnable(boolean enable) { record("setLoadingViewEnable " + enable); }
    public void setTouchEventEnable(boolean enable) { record("setTouchEventEnable " + enable); }
    public void startDailyReview() { record("startDailyReview"); }
    public void startCapturingIdea() { record("startCapturingIdea"); }
    public void completeTutorial(String name) { record("completeTutorial " + name); }
    public void startDailyReviewTutorial() { record("startDailyReviewTutorial"); }
    public void scheduleNotification(String notificationJson) { record("scheduleNotification " + notificationJson); }
    public void logAnalyticsEvent(String name, String parametersJson) { record("logAnalyticsEvent " + name + " " + parametersJson); }
    public void setUserProperty(String name, String value) { record("setUserProperty " + name + " " + value); }
    public String getLocalizedDateString(long timestampInSeconds, boolean showYear, boolean showDayOfWeek) {
        record("getLocalizedDateString " + timestampInSeconds + " " + showYear + " " + showDayOfWeek);
        return "26 December";
    }
    public void shareImage(String uri, String content) { record("shareImage " + uri + " " + content); }
    public void scoreApp() { record("scoreApp"); }
    public void showOutfitInfo(int infoId) { record("showOutfitInfo " + infoId); }
    public void sendRequest(String guid, String name, String payloadJson) { record("sendRequest " + name + " " + payloadJson); }
}
