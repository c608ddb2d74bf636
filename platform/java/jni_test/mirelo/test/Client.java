package mirelo.test;

/** An interface the native side implements in the bridge tests. */
public interface Client {
    String greet(String name, int times);
    long stamp(long value);
    boolean ready();
    void ping();
}
