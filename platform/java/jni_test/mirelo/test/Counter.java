package mirelo.test;

/** An object with state, for instance calls. */
public final class Counter {
    private final String name;
    private int count;

    Counter(String name) {
        this.name = name;
    }

    public int increment() {
        return ++count;
    }

    public String name() {
        return name;
    }
}
